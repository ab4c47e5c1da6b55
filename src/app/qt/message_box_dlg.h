// CMessageBoxDlg: a modal information message with a bold header and an optional "do not show again" box.
#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QPushButton;

namespace quadrill {

// The information icon, the header line in bold (left out when empty), the text and "OK".
// With a flag the dialog also carries the check box "Больше не показывать это сообщение":
// it starts from *dontShowAgain and writes its state back however the dialog is closed
// (OK, Escape, the window's close button). Without a flag there is no box and the dialog
// is shorter by its height.
class CMessageBoxDlg : public QDialog {
  Q_OBJECT

 public:
  CMessageBoxDlg(const QString &caption, const QString &header, const QString &text, bool *dontShowAgain = nullptr,
                 QWidget *parent = nullptr);

  // Null without a flag.
  QCheckBox *checkBox() const { return check_; }
  QPushButton *okButton() const { return ok_; }
  void done(int result) override;

  // Builds the dialog and runs it modally.
  static void Show(const QString &caption, const QString &header, const QString &text, bool *dontShowAgain,
                   QWidget *parent);

 private:
  bool *flag_ = nullptr;
  QCheckBox *check_ = nullptr;
  QPushButton *ok_ = nullptr;
};

}  // namespace quadrill
