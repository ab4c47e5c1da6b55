// The image import wizard: the first page chooses black and white or colour and the file, the
// conversion pages select a region of the picture, set the size in cells (and the brightness)
// and show the resulting cells.
#pragma once

#include <QFileDialog>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <QWizard>
#include <QWizardPage>
#include <array>
#include <cstdint>

#include "view/import/image_convert.h"
#include "view/import/qt/picture.h"
#include "view/import/qt/picture_preview.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QScrollArea;
class QSlider;
class QSpinBox;

namespace quadrill {

// The background around pictures and previews (194, 205, 216).
constexpr QRgb kImportBackground = 0xFFC2CDD8;

// The picture at a zoom with the selected region: a focus rectangle with eight 5 x 5 handles;
// dragging a handle moves that corner or edge, dragging elsewhere draws a new rectangle.
class ImageSelectBox : public QWidget {
  Q_OBJECT
 public:
  explicit ImageSelectBox(QWidget *parent = nullptr);
  void SetPicture(const QImage &image);
  // False (the zoom kept) for 4 or less or a picture larger than four times its fitted size.
  bool SetZoom(int percent);
  int zoom() const { return zoom_; }
  int FitZoom(QSize box) const;
  PixelRect selection() const { return selection_; }
  void SetSelection(const PixelRect &rect);
  QSize sizeHint() const override;

 signals:
  void selectionChanged();

 protected:
  void paintEvent(QPaintEvent *) override;
  void mousePressEvent(QMouseEvent *) override;
  void mouseMoveEvent(QMouseEvent *) override;
  void mouseReleaseEvent(QMouseEvent *) override;

 private:
  QRect DisplayRect() const;
  QPoint ToPicture(QPoint display) const;
  int HandleAt(QPoint display) const;

  QImage image_;
  int zoom_ = 100;
  int maxZoomSide_ = 0;
  PixelRect selection_;
  int dragHandle_ = -1;  // 0..7 a handle, 8 a new rectangle, -1 none
  QPoint anchor_;
};

// The converted cells as squares centred on the background.
class ImportResultPreview : public QWidget {
 public:
  explicit ImportResultPreview(QWidget *parent = nullptr);
  void SetCells(const ImportCells &cells, const std::array<uint32_t, kPaletteSize> &palette);

 protected:
  void paintEvent(QPaintEvent *) override;

 private:
  ImportCells cells_;
  std::array<uint32_t, kPaletteSize> palette_{};
};

// A file-open dialog with a preview of the selected picture and its size ("%ldx%ld"): the file
// clicked in the list or the name typed in the name field.
class CImageFileDlg : public QFileDialog {
  Q_OBJECT
 public:
  explicit CImageFileDlg(QWidget *parent = nullptr, const QString &directory = QString());
  // Has the preview load the picture at `path` (a file that is not there leaves it white).
  void ShowPreview(const QString &path);
  QLabel *sizeLabel() const { return size_; }
  PicturePreview *previewBox() const { return preview_; }
  // Runs the dialog; the chosen file, or empty when cancelled.
  static QString GetPicture(QWidget *parent, const QString &directory);

 private:
  void NameTyped(const QString &text);

  PicturePreview *preview_ = nullptr;
  QLabel *size_ = nullptr;
};

// "%ldx%ld" of a picture's size; empty for an empty size.
QString PictureSizeText(QSize size);

// The picture file dialog's filter: the listed kinds, and the first entry ("Файлы рисунков")
// widened by every other kind the installed image plug-ins read.
QString ImportFileFilter();

class CImportImgWizard;

class CImportImgPage : public QWizardPage {
  Q_OBJECT
 public:
  CImportImgPage(CImportImgWizard &wizard, bool colour);
  void initializePage() override;
  int nextId() const override { return -1; }
  ImageSelectBox *box() const { return box_; }
  QSpinBox *widthSpin() const { return width_; }
  QSpinBox *heightSpin() const { return height_; }
  QCheckBox *keepProportions() const { return keep_; }
  QComboBox *zoomBox() const { return zoomBox_; }
  QSlider *brightnessSlider() const { return brightness_; }
  QScrollArea *pictureScroll() const { return scroll_; }
  // Reruns the conversion into the wizard's result.
  void Convert();
  // The zoom as typed or picked: "%" dropped, then a number.
  void ApplyZoomText(const QString &text);

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void SelectionChanged();
  void WidthChanged(int value);
  void HeightChanged(int value);
  void ShowZoom();

  CImportImgWizard &wizard_;
  bool colour_;
  QString loadedPath_;
  PixelBuffer pixels_;
  ImageSelectBox *box_ = nullptr;
  QScrollArea *scroll_ = nullptr;
  QSpinBox *width_ = nullptr;
  QSpinBox *height_ = nullptr;
  QCheckBox *keep_ = nullptr;
  QSlider *brightness_ = nullptr;
  QComboBox *zoomBox_ = nullptr;
  ImportResultPreview *preview_ = nullptr;
  bool updating_ = false;
};

class CImportImgStart : public QWizardPage {
  Q_OBJECT
 public:
  explicit CImportImgStart(CImportImgWizard &wizard);
  void initializePage() override;
  bool validatePage() override;
  int nextId() const override;
  QRadioButton *colourChoice() const { return colour_; }
  QLabel *sizeLabel() const { return size_; }
  PicturePreview *preview() const { return preview_; }

 private:
  void Browse();
  void ShowPreview();

  CImportImgWizard &wizard_;
  QRadioButton *blackWhite_ = nullptr;
  QRadioButton *colour_ = nullptr;
  QLineEdit *path_ = nullptr;
  PicturePreview *preview_ = nullptr;
  QLabel *size_ = nullptr;
};

class CImportImgWizard : public QWizard {
  Q_OBJECT
 public:
  enum PageId { StartPage, BlackWhitePage, ColourPage };
  CImportImgWizard(const QString &imagePath, const std::array<uint32_t, kPaletteSize> &palette,
                   CPicture::Reporter reporter, QWidget *parent = nullptr);

  QString imagePath;
  bool isBlackWhite = true;
  std::array<uint32_t, kPaletteSize> palette;
  ImportCells resultCells;  // the converted cells and their size
  CPicture::Reporter reporter;

  CImportImgStart *startPage() const { return start_; }
  CImportImgPage *blackWhitePage() const { return bandW_; }
  CImportImgPage *colourPage() const { return colourPage_; }

 private:
  CImportImgStart *start_;
  CImportImgPage *bandW_;
  CImportImgPage *colourPage_;
};

// A critical message box for the decoder's errors.
CPicture::Reporter MessageBoxReporter(QWidget *parent);

}  // namespace quadrill
