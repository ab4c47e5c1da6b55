// The picture preview: the delay on the window thread, the load on a low-priority pool thread,
// the result handed back as a queued call tagged with the request's generation.
#include "view/import/qt/picture_preview.h"

#include <QMetaObject>
#include <QPainter>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <mutex>

#include <sys/resource.h>
#include <unistd.h>

#include "common/strings.h"
#include "platform/qt/qt_text.h"
#include "view/import/qt/picture.h"

namespace quadrill {

QImage PreviewImage(const QImage &picture, QSize box) {
  QImage out(box, QImage::Format_RGB32);
  out.fill(Qt::white);
  if (!picture.isNull() && picture.width() > 0 && picture.height() > 0) {
    const int side = std::max(1, std::min(box.width(), box.height()));
    const int u = std::max(1, (std::max(picture.width(), picture.height()) + side - 1) / side);
    const QSize size(std::max(1, picture.width() / u), std::max(1, picture.height() / u));
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRect(QPoint((box.width() - size.width()) / 2, (box.height() - size.height()) / 2), size), picture);
  }
  return out;
}

namespace {

// The loaders' threads: few, and below the window's priority, so that a large picture being
// decoded never slows the window down.
QThreadPool &LoaderPool() {
  static QThreadPool *pool = [] {
    auto *p = new QThreadPool;
    p->setMaxThreadCount(2);
    p->setThreadPriority(QThread::LowestPriority);
    p->setExpiryTimeout(5000);
    return p;
  }();
  return *pool;
}

}  // namespace

// What a loader shares with its box: the box (none once it is gone) and the generation of the
// box's current request. The box's destructor takes the lock, so a loader that holds it may
// post to the box; Qt drops calls posted to a box that is deleted before they run.
struct PicturePreview::Link {
  std::mutex mutex;
  PicturePreview *box = nullptr;
  std::atomic<quint64> current{0};
};

PicturePreview::PicturePreview(QSize box, QWidget *parent)
    : QWidget(parent), box_(box), link_(std::make_shared<Link>()), shown_(PreviewImage(QImage(), box)) {
  link_->box = this;
  setFixedSize(box);
  delay_.setSingleShot(true);
  delay_.setInterval(kDelayMs);
  connect(&delay_, &QTimer::timeout, this, &PicturePreview::Start);
}

PicturePreview::~PicturePreview() {
  std::lock_guard lock(link_->mutex);
  link_->box = nullptr;
  link_->current = 0;
}

void PicturePreview::SetPath(const QString &path) {
  if (path == path_) return;
  path_ = path;
  link_->current = ++generation_;
  shown_ = PreviewImage(QImage(), box_);
  delay_.stop();
  loading_ = !path.isEmpty();
  update();
  if (loading_)
    delay_.start();
  else
    emit pictureLoaded(QSize());
}

void PicturePreview::Start() {
  const std::shared_ptr<Link> link = link_;
  const quint64 generation = generation_;
  const QString path = path_;
  const QSize box = box_;
  LoaderPool().start([link, generation, path, box] {
    // A newer request supersedes this one: before the load and after it, nothing is done for it.
    if (link->current != generation) return;
    // Qt's thread priorities change nothing for ordinary threads on Linux; the thread's own nice
    // value does, and lowering it needs no right.
    setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 10);
    CPicture picture([](std::string_view, std::string_view) {});
    const bool loaded = picture.LoadFromFile(path) && picture.width() > 0 && picture.height() > 0;
    if (link->current != generation) return;
    const QImage shown = PreviewImage(loaded ? picture.image() : QImage(), box);
    const QSize size = loaded ? QSize(picture.width(), picture.height()) : QSize();
    std::lock_guard lock(link->mutex);
    if (!link->box || link->current != generation) return;
    PicturePreview *target = link->box;
    QMetaObject::invokeMethod(
        target, [target, generation, shown, size] { target->Deliver(generation, shown, size); }, Qt::QueuedConnection);
  });
}

void PicturePreview::Deliver(quint64 generation, const QImage &picture, QSize size) {
  if (generation != generation_) return;  // for a path no longer shown
  shown_ = picture;
  loading_ = false;
  update();
  emit pictureLoaded(size);
}

void PicturePreview::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.drawImage(0, 0, shown_);
  if (loading_) {
    p.setPen(Qt::black);
    p.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, ToQString(Str(StrId::PictureLoading)));
  }
  p.setPen(Qt::gray);
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace quadrill
