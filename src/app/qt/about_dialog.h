// The about box (57664): the program's name, version, licence and the libraries it stands on.
#pragma once

#include <QDialog>
#include <QString>

namespace quadrill {

class CAboutDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CAboutDlg(QWidget *parent = nullptr);

  // The text of the box, as rich text; the version is the build's.
  static QString Text();
};

}  // namespace quadrill
