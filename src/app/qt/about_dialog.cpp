// The about box: the program's icon and title, the version CMake gives the build, the licence and the credits.
#include "app/qt/about_dialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/format_text.h"
#include "common/strings.h"
#include "platform/qt/qt_text.h"

#ifndef QUADRILL_VERSION
#define QUADRILL_VERSION "0"
#endif

namespace quadrill {

namespace {

QString Escaped(std::string_view text) {
  return ToQString(text).toHtmlEscaped();
}

}  // namespace

QString CAboutDlg::Text() {
  QString html = QStringLiteral("<h2>%1</h2><p><b>Quadrill</b> — %2</p><p>%3</p><p>%4</p><p>%5</p><ul>")
                     .arg(Escaped(Str(StrId::AppTitle)), Escaped(FormatStr(StrId::AboutVersion, {QUADRILL_VERSION})),
                          Escaped(Str(StrId::AboutDescription)), Escaped(Str(StrId::AboutLicence)),
                          Escaped(Str(StrId::AboutCredits)));
  // The Qt the program runs with, which may be newer than the one it was built with.
  const std::string qtVersion = qVersion();
  for (const std::string &credit :
       {FormatStr(StrId::AboutCreditQt, {qtVersion}), std::string(Str(StrId::AboutCreditImageFormats)),
        std::string(Str(StrId::AboutCreditFonts)), std::string(Str(StrId::AboutCreditStdlib))})
    html += QStringLiteral("<li>%1</li>").arg(Escaped(credit));
  html += QStringLiteral("</ul><p>%1</p>").arg(Escaped(Str(StrId::AboutOwnWork)));
  return html;
}

CAboutDlg::CAboutDlg(QWidget *parent) : QDialog(parent) {
  setWindowTitle(ToQString(Str(StrId::AboutCaption)));
  auto *icon = new QLabel(this);
  icon->setPixmap(QApplication::windowIcon().pixmap(96, 96));
  icon->setAlignment(Qt::AlignTop);
  auto *text = new QLabel(Text(), this);
  text->setObjectName(QStringLiteral("aboutText"));
  text->setWordWrap(true);
  text->setTextFormat(Qt::RichText);
  text->setMinimumWidth(420);
  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  buttons->button(QDialogButtonBox::Close)->setText(ToQString(Str(StrId::ButtonClose)));
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto *row = new QHBoxLayout;
  row->addWidget(icon);
  row->addWidget(text, 1);
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(buttons);
}

}  // namespace quadrill
