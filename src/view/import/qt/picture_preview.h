// PicturePreview: the box of the picture file dialog and of the wizard's first page that shows
// a picture file reduced to fit, loaded on a worker thread so that the window never waits.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <memory>

namespace quadrill {

// The picture reduced by u = ceil(max side / smaller box side) (at least 1), centred on white.
QImage PreviewImage(const QImage &picture, QSize box);

class PicturePreview : public QWidget {
  Q_OBJECT
 public:
  // How long a path must stay chosen before it is loaded: running through a folder with the
  // arrow keys loads only where the user stops.
  static constexpr int kDelayMs = 100;

  explicit PicturePreview(QSize box, QWidget *parent = nullptr);
  ~PicturePreview() override;

  // A path other than the current one turns the box white with "Загрузка картинки..." and has
  // it loaded after the delay; results for any earlier path are dropped. The same path again
  // changes nothing; an empty path leaves the box white.
  void SetPath(const QString &path);
  QString path() const { return path_; }
  bool IsLoading() const { return loading_; }
  // What the box shows of the picture: the reduced picture on white, or white.
  const QImage &picture() const { return shown_; }
  QSize sizeHint() const override { return box_; }

 signals:
  // The current path's load has ended: the picture's full size, or an empty size when it could
  // not be loaded.
  void pictureLoaded(QSize size);

 protected:
  void paintEvent(QPaintEvent *) override;

 private:
  struct Link;
  void Start();
  void Deliver(quint64 generation, const QImage &picture, QSize size);

  QSize box_;
  std::shared_ptr<Link> link_;
  QTimer delay_;
  QString path_;
  quint64 generation_ = 0;
  bool loading_ = false;
  QImage shown_;
};

}  // namespace quadrill
