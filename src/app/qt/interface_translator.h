// Qt's own texts that its Russian catalogue lacks, from the program's string table.
#pragma once

#include <QTranslator>

namespace quadrill {

// Installed after Qt's Russian catalogue, so that it is asked first: it answers only the
// texts that catalogue has no translation for (the file dialogs' "Folder" of Qt 6's
// QAbstractFileIconProvider) and leaves everything else to it.
class InterfaceTranslator : public QTranslator {
 public:
  using QTranslator::QTranslator;
  bool isEmpty() const override { return false; }
  QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                    int n = -1) const override;
};

}  // namespace quadrill
