// PrintSettingsDialog: "Настройка печати", the nine placements, scaling, the header's four
// parts with their texts, and "Сохранить" that keeps the choices for every later view.
#pragma once

#include <QDialog>
#include <array>
#include <functional>

#include "platform/print_settings.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class QPushButton;

namespace quadrill {

class PrintSettingsDialog : public QDialog {
  Q_OBJECT
 public:
  // `save` writes the settings to the settings store ("Сохранить").
  PrintSettingsDialog(const PrintSettings &settings, std::function<void(const PrintSettings &)> save,
                      QWidget *parent = nullptr);

  // The dialog's current choices and texts.
  PrintSettings Settings() const;

  QToolButton *PlacementButton(int placement) const { return placement_[static_cast<size_t>(placement)]; }
  QCheckBox *ScaleBox() const { return scale_; }
  QCheckBox *DateBox() const { return date_; }
  QCheckBox *FileNameBox() const { return fileName_; }
  QCheckBox *SizeBox() const { return size_; }
  QCheckBox *CommentBox() const { return comment_; }
  QLineEdit *DateField() const { return dateText_; }
  QLineEdit *FileNameField() const { return fileNameText_; }
  QLineEdit *SizeField() const { return sizeText_; }
  QPlainTextEdit *CommentField() const { return commentText_; }
  QPushButton *SaveButton() const { return saveButton_; }

 private:
  void UpdateFields();

  std::array<QToolButton *, 9> placement_{};
  QCheckBox *scale_, *date_, *fileName_, *size_, *comment_;
  QLineEdit *dateText_, *fileNameText_, *sizeText_;
  QPlainTextEdit *commentText_;
  QPushButton *saveButton_;
  std::function<void(const PrintSettings &)> save_;
};

// The small picture of a placement: a page with the block in its corner, side or middle.
QPixmap PlacementPicture(int placement);

}  // namespace quadrill
