// PuzzleBrowser: the controls, the listing and preview workers' results, sorting, choosing,
// new folders, renaming and the folder watcher.
#include "library/qt/puzzle_browser.h"

#include "library/navigator_rules.h"

#include <QApplication>
#include <QClipboard>
#include <QCollator>
#include <QComboBox>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeDatabase>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QThreadPool>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <mutex>

#include "common/format_text.h"
#include "common/strings.h"
#include "library/qt/browser_places.h"
#include "library/qt/striped_list.h"
#include "platform/qt/qt_text.h"

namespace quadrill {

namespace {

constexpr int kPlaceLevelRole = Qt::UserRole + 1;
constexpr int kPlacePathRole = Qt::UserRole + 2;
const QColor kMonoRow(238, 255, 231);
const QColor kColourRow(247, 239, 222);

std::string Utf8(const QString &s) {
  return s.toStdString();
}

// The browser's workers: enough threads that a slow folder never holds up the next one. The pool
// is never destroyed, so the program's exit does not wait for a worker held up by a dead mount.
QThreadPool &BrowserPool() {
  static QThreadPool *pool = [] {
    auto *p = new QThreadPool;
    p->setMaxThreadCount(6);
    p->setExpiryTimeout(5000);
    return p;
  }();
  return *pool;
}

// Draws the folder list's entries indented by their level.
class IndentDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
    QStyleOptionViewItem o = option;
    o.rect.adjust(index.data(kPlaceLevelRole).toInt() * 14, 0, 0, 0);
    QStyledItemDelegate::paint(painter, o, index);
  }
};

// Draws the file list's cells with grid lines on their right and bottom edges.
class GridLineDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
    QStyledItemDelegate::paint(painter, option, index);
    painter->save();
    painter->setPen(QColor(216, 216, 216));
    painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    painter->restore();
  }
};

// Our own small pictures: a puzzle grid, and the palette of a colour puzzle.
QIcon PuzzleIcon() {
  QPixmap p(16, 16);
  p.fill(Qt::white);
  QPainter g(&p);
  static const char *cells[] = {"##.#", "#..#", ".##.", "#.##"};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (cells[r][c] == '#') g.fillRect(2 + c * 3, 2 + r * 3, 3, 3, Qt::black);
  g.setPen(QColor(90, 90, 160));
  g.drawRect(1, 1, 13, 13);
  return QIcon(p);
}

QIcon PaletteIcon() {
  QPixmap p(16, 16);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setBrush(QColor(235, 215, 170));
  g.setPen(QColor(120, 90, 40));
  g.drawEllipse(1, 2, 14, 12);
  const QColor dots[] = {Qt::red, QColor(0, 160, 0), Qt::blue, QColor(230, 200, 0)};
  const QPoint at[] = {{4, 5}, {8, 4}, {11, 7}, {8, 10}};
  g.setPen(Qt::NoPen);
  for (int i = 0; i < 4; ++i) {
    g.setBrush(dots[i]);
    g.drawEllipse(at[i], 2, 2);
  }
  return QIcon(p);
}

QString FileDate(uint64_t fileTime) {
  if (fileTime == 0) return {};
  // 100-nanosecond intervals since 1601 to milliseconds since 1970.
  constexpr uint64_t kEpochDelta = 116444736000000000ull;
  if (fileTime < kEpochDelta) return {};
  const qint64 ms = static_cast<qint64>((fileTime - kEpochDelta) / 10000);
  return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("dd.MM.yyyy HH:mm"));
}

QImage PreviewImage(const PreviewData &d) {
  if (d.picture == PreviewPicture::Cells && d.width > 0 && d.height > 0) {
    QImage image(d.width, d.height, QImage::Format_RGB32);
    for (int y = 0; y < d.height; ++y)
      for (int x = 0; x < d.width; ++x) {
        const uint32_t c = d.pixels[static_cast<size_t>(y) * d.width + x];
        image.setPixel(x, y, qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
      }
    return image;
  }
  QImage image(80, 80, QImage::Format_RGB32);
  image.fill(Qt::white);
  if (d.picture == PreviewPicture::NotAvailable) {
    QPainter p(&image);
    p.setFont(QFont(QStringLiteral("Arial"), 8));
    p.setPen(Qt::black);
    p.drawText(image.rect(), Qt::AlignCenter | Qt::TextWordWrap, ToQString(Str(StrId::PictureNotAvailable)));
  }
  return image;
}

}  // namespace

// One row of the file list with what the list knows of its entry.
class BrowserRowItem : public QTreeWidgetItem {
 public:
  explicit BrowserRowItem(BrowserRow r) : row(std::move(r)) {}
  BrowserRow row;
};

// Carries the workers' results to the dialog's thread; once the dialog is gone nothing is posted.
class BrowserRelay : public ListingSink {
 public:
  explicit BrowserRelay(PuzzleBrowser *dialog) : dialog_(dialog) {}
  void detach() {
    std::lock_guard<std::mutex> lock(lock_);
    dialog_ = nullptr;
  }
  template <class F>
  void post(F &&f) {
    std::lock_guard<std::mutex> lock(lock_);
    if (!dialog_) return;
    PuzzleBrowser *d = dialog_;
    QMetaObject::invokeMethod(
        d, [d, f = std::forward<F>(f)]() mutable { f(*d); }, Qt::QueuedConnection);
  }
  void rowsFound(uint64_t g, std::vector<BrowserRow> rows) override {
    post([g, rows = std::move(rows)](PuzzleBrowser &d) mutable { d.rowsFound(g, std::move(rows)); });
  }
  void listingDone(uint64_t g, int count, bool failed) override {
    post([=](PuzzleBrowser &d) { d.listingDone(g, count, failed); });
  }
  void rowInfo(uint64_t g, int index, BrowserRow row) override {
    post([g, index, row = std::move(row)](PuzzleBrowser &d) { d.rowInfo(g, index, row); });
  }
  void progress(uint64_t g, int value) override {
    post([=](PuzzleBrowser &d) { d.progressed(g, value); });
  }
  void infoDone(uint64_t g) override {
    post([=](PuzzleBrowser &d) { d.infoDone(g); });
  }

 private:
  std::mutex lock_;
  PuzzleBrowser *dialog_;
};

PuzzleBrowser::PuzzleBrowser(const FilePromptDialog &prompt, std::shared_ptr<SharedPuzzleIndex> index, QWidget *parent)
    : QDialog(parent),
      prompt_(prompt),
      index_(std::move(index)),
      sync_(std::make_shared<BrowserSync>()),
      relay_(std::make_shared<BrowserRelay>(this)) {
  sortColumn_ = std::clamp<int>(prompt_.sortColumn, 0, kBrowserColumnCount - 1);
  sortAscending_ = prompt_.sortAscending;
  filters_ = ParseFilterList(prompt_.filter);
  if (filters_.empty()) filters_.emplace_back(std::string(Str(StrId::AllFilesFilter)), ".*");
  folderIcon_ = style()->standardIcon(QStyle::SP_DirIcon);
  fileIcon_ = style()->standardIcon(QStyle::SP_FileIcon);
  puzzleIcon_ = PuzzleIcon();
  paletteIcon_ = PaletteIcon();
  buildControls();

  previewTimer_.setSingleShot(true);
  previewTimer_.setInterval(100);  // moving quickly through the list does not load every file
  connect(&previewTimer_, &QTimer::timeout, this, &PuzzleBrowser::startPreview);
  refreshTimer_.setSingleShot(true);
  refreshTimer_.setInterval(300);
  connect(&refreshTimer_, &QTimer::timeout, this, &PuzzleBrowser::refresh);

  // An initial folder that does not exist is shown as the documents folder.
  QString start = QDir::cleanPath(ToQString(prompt_.initialFolder));
  if (start.isEmpty() || !QFileInfo(start).isDir()) {
    start = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!QFileInfo(start).isDir()) start = QDir::homePath();
  }
  fileName_->setText(ToQString(prompt_.fileName));
  applyHeaderMarks();
  applyModeVisibility();
  clearPreview();
  fileName_->setFocus();
  showFolderAt(start, false);
}

PuzzleBrowser::~PuzzleBrowser() {
  // The workers see that they are stale at their next step and end on their own.
  sync_->stopAll();
  relay_->detach();
}

QTreeWidget *PuzzleBrowser::fileList() const {
  return list_;
}

void PuzzleBrowser::buildControls() {
  setObjectName(QStringLiteral("PuzzleBrowser"));
  setWindowTitle(!prompt_.caption.empty()
                     ? ToQString(prompt_.caption)
                     : ToQString(Str(prompt_.open ? StrId::BrowserCaptionOpen : StrId::BrowserSaveButton)));
  auto *top = new QHBoxLayout;
  top->addWidget(new QLabel(ToQString(Str(StrId::BrowserFolderLabel))));
  folderCombo_ = new QComboBox;
  folderCombo_->setObjectName(QStringLiteral("folderCombo"));
  folderCombo_->setItemDelegate(new IndentDelegate(folderCombo_));
  folderCombo_->setMinimumWidth(300);
  folderCombo_->setIconSize(QSize(16, 16));
  top->addWidget(folderCombo_, 1);
  newFolderButton_ = new QToolButton;
  newFolderButton_->setObjectName(QStringLiteral("newFolder"));
  newFolderButton_->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
  newFolderButton_->setToolTip(ToQString(Str(StrId::BrowserNewFolderTip)));
  upButton_ = new QToolButton;
  upButton_->setObjectName(QStringLiteral("upOneLevel"));
  upButton_->setIcon(style()->standardIcon(QStyle::SP_FileDialogToParent));
  upButton_->setToolTip(ToQString(Str(StrId::BrowserUpTip)));
  top->addWidget(newFolderButton_);
  top->addWidget(upButton_);

  list_ = new QTreeWidget;
  list_->setObjectName(QStringLiteral("fileList"));
  list_->setColumnCount(kBrowserColumnCount);
  list_->setRootIsDecorated(false);
  list_->setUniformRowHeights(true);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setEditTriggers(QAbstractItemView::EditKeyPressed);
  list_->setContextMenuPolicy(Qt::CustomContextMenu);
  list_->setAllColumnsShowFocus(true);
  list_->header()->setSectionsMovable(true);
  list_->header()->setSectionsClickable(true);
  list_->header()->setStretchLastSection(false);
  const int widths[] = {120, 80, 60, 70, 105};
  for (int c = 0; c < kBrowserColumnCount; ++c) list_->setColumnWidth(c, widths[c]);
  list_->setMinimumWidth(120 + 80 + 60 + 70 + 105 + 24);
  list_->setItemDelegate(new GridLineDelegate(list_));

  auto *nameRow = new QGridLayout;
  nameRow->addWidget(new QLabel(ToQString(Str(StrId::BrowserFileNameLabel))), 0, 0);
  fileName_ = new QLineEdit;
  fileName_->setObjectName(QStringLiteral("fileName"));
  nameRow->addWidget(fileName_, 0, 1);
  nameRow->addWidget(new QLabel(ToQString(Str(StrId::BrowserFileTypeLabel))), 1, 0);
  fileType_ = new QComboBox;
  fileType_->setObjectName(QStringLiteral("fileType"));
  for (const auto &[name, pattern] : filters_) fileType_->addItem(ToQString(name), ToQString(pattern).toLower());
  fileType_->setCurrentIndex(std::clamp<int>(prompt_.filterIndex, 0, fileType_->count() - 1));
  nameRow->addWidget(fileType_, 1, 1);
  playButton_ = new QPushButton(ToQString(Str(StrId::BrowserPlayButton)));
  openButton_ = new QPushButton(ToQString(Str(StrId::ButtonOpen)));
  saveButton_ = new QPushButton(ToQString(Str(StrId::BrowserSaveButton)));
  cancelButton_ = new QPushButton(ToQString(Str(StrId::ButtonCancel)));
  auto *confirm = new QHBoxLayout;
  confirm->setContentsMargins(0, 0, 0, 0);
  for (QPushButton *b : {playButton_, openButton_, saveButton_}) confirm->addWidget(b);
  nameRow->addLayout(confirm, 0, 2);
  nameRow->addWidget(cancelButton_, 1, 2);

  auto *progressRow = new QHBoxLayout;
  searchLabel_ = new QLabel(ToQString(Str(StrId::BrowserSearchLabel)));
  progress_ = new QProgressBar;
  progress_->setObjectName(QStringLiteral("progress"));
  progress_->setRange(0, kBrowserProgressSteps);
  progress_->setTextVisible(false);
  searchDone_ = new QLabel(ToQString(Str(StrId::BrowserSearchDone)));
  searchDone_->setObjectName(QStringLiteral("searchDone"));
  progressRow->addWidget(searchLabel_);
  progressRow->addWidget(progress_, 1);
  progressRow->addWidget(searchDone_, 1);
  downloadLink_ = new QLabel;
  downloadLink_->setObjectName(QStringLiteral("downloadLink"));
  downloadLink_->setOpenExternalLinks(true);
  setDownloadAddress(QString::fromStdString(DefaultWebPageAddress(WebPage::Download)));
  progressRow->addWidget(downloadLink_);

  auto *left = new QVBoxLayout;
  left->addLayout(top);
  left->addWidget(list_, 1);
  left->addLayout(nameRow);
  left->addLayout(progressRow);

  auto *props = new QGroupBox(ToQString(Str(StrId::BrowserPropertiesGroup)));
  auto *pl = new QGridLayout(props);
  const auto addProp = [&](int row, StrId label, QLabel *&value) {
    pl->addWidget(new QLabel(ToQString(Str(label))), row, 0);
    value = new QLabel;
    value->setTextFormat(Qt::PlainText);  // titles and authors come from files
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    pl->addWidget(value, row, 1);
  };
  addProp(0, StrId::BrowserSizeLabel, sizeValue_);
  addProp(1, StrId::BrowserColoursLabel, coloursValue_);
  addProp(2, StrId::PropertiesTitle, titleValue_);
  addProp(3, StrId::PropertiesAuthor, authorValue_);
  addProp(4, StrId::PropertiesCreated, createdValue_);
  addProp(5, StrId::PropertiesModified, changedValue_);
  pl->setColumnStretch(1, 1);

  previewGroup_ = new QGroupBox(ToQString(Str(StrId::BrowserPreviewGroup)));
  auto *prl = new QVBoxLayout(previewGroup_);
  picture_ = new QLabel;
  picture_->setObjectName(QStringLiteral("picture"));
  picture_->setFixedSize(184, 184);
  picture_->setAlignment(Qt::AlignCenter);
  prl->addWidget(picture_, 0, Qt::AlignCenter);
  bestGroup_ = new QGroupBox(ToQString(Str(StrId::BrowserBestTimesGroup)));
  auto *bl = new QVBoxLayout(bestGroup_);
  bestTimes_ = new StripedListCtrl;
  bestTimes_->setObjectName(QStringLiteral("bestTimes"));
  bestTimes_->setStripes(Qt::white, QColor(240, 240, 255));
  bestTimes_->setHeaderLabels({ToQString(Str(StrId::ColumnName)), ToQString(Str(StrId::ColumnTime))});
  bestTimes_->setFixedSize(204, 184);
  const int half = (204 - style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 4) / 2;
  bestTimes_->setColumnWidth(0, half);
  bestTimes_->setColumnWidth(1, half);
  bestTimes_->setSelectionMode(QAbstractItemView::NoSelection);
  bl->addWidget(bestTimes_);

  auto *mode = new QGroupBox(ToQString(Str(StrId::BrowserOpenForGroup)));
  auto *ml = new QHBoxLayout(mode);
  forGame_ = new QRadioButton(ToQString(Str(StrId::BrowserOpenForGame)));
  forGame_->setObjectName(QStringLiteral("openForGame"));
  forEditing_ = new QRadioButton(ToQString(Str(StrId::BrowserOpenForEditing)));
  forEditing_->setObjectName(QStringLiteral("openForEditing"));
  (prompt_.openInGameMode ? forGame_ : forEditing_)->setChecked(true);
  ml->addWidget(forGame_);
  ml->addWidget(forEditing_);

  auto *rightSide = new QWidget;
  rightSide->setFixedWidth(240);  // the same width whichever group is shown
  auto *right = new QVBoxLayout(rightSide);
  right->setContentsMargins(0, 0, 0, 0);
  right->addWidget(props);
  right->addWidget(previewGroup_);
  right->addWidget(bestGroup_);
  right->addWidget(mode);
  right->addStretch();

  auto *layout = new QHBoxLayout(this);
  layout->addLayout(left, 1);
  layout->addWidget(rightSide);
  resize(900, 560);

  connect(folderCombo_, &QComboBox::activated, this,
          [this](int i) { showFolderAt(folderCombo_->itemData(i, kPlacePathRole).toString(), false); });
  connect(upButton_, &QToolButton::clicked, this, &PuzzleBrowser::goUp);
  connect(newFolderButton_, &QToolButton::clicked, this, &PuzzleBrowser::newFolder);
  connect(list_->header(), &QHeaderView::sectionClicked, this, &PuzzleBrowser::columnClicked);
  connect(list_, &QTreeWidget::itemSelectionChanged, this, &PuzzleBrowser::selectionChanged);
  connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { choose(true); });
  connect(list_, &QTreeWidget::customContextMenuRequested, this, &PuzzleBrowser::contextMenu);
  connect(list_, &QTreeWidget::itemChanged, this, &PuzzleBrowser::itemRenamed);
  connect(fileType_, &QComboBox::currentIndexChanged, this, [this] { showFolderAt(folder_, false); });
  for (QPushButton *b : {playButton_, openButton_, saveButton_})
    connect(b, &QPushButton::clicked, this, [this] { choose(false); });
  connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
  connect(forGame_, &QRadioButton::toggled, this, [this](bool game) {
    prompt_.openInGameMode = game;
    emit openModeChanged(game);
    previewPath_.clear();
    startPreview();
    applyModeVisibility();
  });
}

void PuzzleBrowser::applyModeVisibility() {
  const bool game = forGame_->isChecked();
  playButton_->setVisible(prompt_.open && game);
  openButton_->setVisible(prompt_.open && !game);
  saveButton_->setVisible(!prompt_.open);
  QPushButton *confirm = !prompt_.open ? saveButton_ : game ? playButton_ : openButton_;
  confirm->setDefault(true);
  bestGroup_->setVisible(game);
  previewGroup_->setVisible(!game);
}

void PuzzleBrowser::applyHeaderMarks() {
  const StrId captions[] = {StrId::BrowserColumnName, StrId::BrowserColumnType, StrId::BrowserColumnSize,
                            StrId::BrowserColumnColours, StrId::BrowserColumnStatistics};
  QStringList labels;
  for (int c = 0; c < kBrowserColumnCount; ++c)
    labels << ToQString(MarkedCaption(Str(captions[c]), c == sortColumn_, sortAscending_));
  list_->setHeaderLabels(labels);
}

void PuzzleBrowser::fillFolderCombo() {
  folderCombo_->clear();
  for (const BrowserPlace &p : PlacesFor(folder_)) {
    const QIcon icon = p.path == QDir::homePath()      ? style()->standardIcon(QStyle::SP_DirHomeIcon)
                       : p.path == QStringLiteral("/") ? style()->standardIcon(QStyle::SP_DriveHDIcon)
                                                       : folderIcon_;
    folderCombo_->addItem(icon, p.label);
    const int i = folderCombo_->count() - 1;
    folderCombo_->setItemData(i, p.level, kPlaceLevelRole);
    folderCombo_->setItemData(i, p.path, kPlacePathRole);
    folderCombo_->setItemData(i, p.path, Qt::ToolTipRole);
    if (p.current) folderCombo_->setCurrentIndex(i);
  }
}

QString PuzzleBrowser::pattern() const {
  return fileType_->currentData().toString();
}

std::string PuzzleBrowser::rowPath(const BrowserRowItem &item) const {
  // The entry's own bytes: a name that is not UTF-8 still opens.
  const std::string folder = Utf8(folder_);
  return folder.empty() || folder.back() == '/' ? folder + item.row.name : folder + "/" + item.row.name;
}

QString PuzzleBrowser::pathOf(const QString &name) const {
  return folder_.endsWith(QLatin1Char('/')) ? folder_ + name : folder_ + QLatin1Char('/') + name;
}

void PuzzleBrowser::showFolderAt(const QString &folder, bool keepPosition) {
  // 1. The workers of the folder shown so far are stale from now on.
  sync_->stopAll();
  infoComplete_ = false;
  progress_->setValue(0);
  progress_->show();
  searchLabel_->show();
  searchDone_->hide();
  // 2. The folder.
  folder_ = QDir::cleanPath(folder);
  upButton_->setEnabled(folder_ != QStringLiteral("/"));
  newFolderButton_->setEnabled(QFileInfo(folder_).isWritable());
  fillFolderCombo();
  // 3. The rows.
  keepTopRow_ = 0;
  if (keepPosition) {
    if (QTreeWidgetItem *top = list_->itemAt(0, 0)) keepTopRow_ = list_->indexOfTopLevelItem(top);
  }
  list_->clear();
  byIndex_.clear();
  // 4. The workers.
  startWatcher();
  ListingTask task;
  task.folder = Utf8(folder_);
  task.pattern = Utf8(pattern());
  task.sync = sync_;
  task.index = index_;
  task.sink = relay_;
  task.typeName = [](const std::string &path, bool folder) {
    static const QMimeDatabase mime;
    const QMimeType type = folder ? mime.mimeTypeForName(QStringLiteral("inode/directory"))
                                  : mime.mimeTypeForFile(QString::fromStdString(path), QMimeDatabase::MatchExtension);
    return type.comment().left(29).toStdString();
  };
  generation_ = task.generation = sync_->startGeneration();
  BrowserPool().start([task] { RunListing(task); });
}

void PuzzleBrowser::refresh() {
  const QWidget *focus = QApplication::focusWidget();
  if (focus && list_->viewport()->isAncestorOf(focus)) {
    refreshTimer_.start();  // not while the user types a new name
    return;
  }
  showFolderAt(folder_, true);
}

void PuzzleBrowser::startWatcher() {
  stopWatcher();
  watcher_ = new QFileSystemWatcher(this);
  watcher_->addPath(folder_);
  connect(watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { refreshTimer_.start(); });
}

void PuzzleBrowser::stopWatcher() {
  delete watcher_;
  watcher_ = nullptr;
}

QIcon PuzzleBrowser::iconFor(const BrowserRow &row) {
  if (row.isFolder) return folderIcon_;
  if (!PuzzleTypeName(row.name).empty()) return puzzleIcon_;
  static const QMimeDatabase mime;
  const QMimeType type = mime.mimeTypeForFile(ToQString(row.name), QMimeDatabase::MatchExtension);
  auto it = mimeIcons_.find(type.name());
  if (it == mimeIcons_.end()) {
    QIcon icon = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName(), fileIcon_));
    it = mimeIcons_.emplace(type.name(), icon).first;
  }
  return it->second;
}

void PuzzleBrowser::rowsFound(uint64_t generation, std::vector<BrowserRow> rows) {
  if (generation != generation_) return;
  list_->setUpdatesEnabled(false);
  QList<QTreeWidgetItem *> items;
  items.reserve(static_cast<qsizetype>(rows.size()));
  for (BrowserRow &r : rows) {
    auto *item = new BrowserRowItem(std::move(r));
    item->setText(0, ToQString(item->row.name));
    item->setIcon(0, iconFor(item->row));
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    byIndex_.push_back(item);
    items << item;
  }
  list_->addTopLevelItems(items);
  list_->setUpdatesEnabled(true);
}

void PuzzleBrowser::listingDone(uint64_t generation, int /*count*/, bool failed) {
  if (generation != generation_) return;
  if (failed) {
    // A folder that cannot be read: one level up, as far as the root.
    if (folder_ != QStringLiteral("/")) goUp();
    return;
  }
  sortRows(sortColumn_ == static_cast<int>(BrowserColumn::Name));
  if (keepTopRow_ > 0 && keepTopRow_ < list_->topLevelItemCount())
    list_->scrollToItem(list_->topLevelItem(keepTopRow_), QAbstractItemView::PositionAtTop);
  // The name typed or proposed selects its row.
  if (!fileName_->text().isEmpty()) {
    if (BrowserRowItem *item = rowNamed(fileName_->text())) {
      const QString typed = fileName_->text();
      list_->setCurrentItem(item);
      fileName_->setText(typed);
    }
  }
}

void PuzzleBrowser::setRowTexts(BrowserRowItem &item) {
  const BrowserRowTexts t = RowTexts(item.row);
  const QSignalBlocker block(list_);
  item.setText(1, ToQString(item.row.typeName));
  item.setText(2, ToQString(t.size));
  item.setText(3, ToQString(t.colours));
  item.setText(4, ToQString(t.statistics));
  item.setIcon(3, item.row.hasInfo && item.row.info.colours > 1 ? paletteIcon_ : QIcon());
  for (int c = 0; c < kBrowserColumnCount; ++c) {
    if (item.row.hasInfo)
      item.setBackground(c, item.row.info.colours == 1 ? kMonoRow : kColourRow);
    else
      item.setBackground(c, QBrush());
  }
}

void PuzzleBrowser::rowInfo(uint64_t generation, int index, const BrowserRow &row) {
  if (generation != generation_ || index < 0 || index >= static_cast<int>(byIndex_.size())) return;
  BrowserRowItem &item = *byIndex_[static_cast<size_t>(index)];
  item.row.typeName = row.typeName;
  item.row.hasInfo = row.hasInfo;
  item.row.info = row.info;
  setRowTexts(item);
}

void PuzzleBrowser::progressed(uint64_t generation, int value) {
  if (generation == generation_) progress_->setValue(value);
}

void PuzzleBrowser::infoDone(uint64_t generation) {
  if (generation != generation_) return;
  progress_->setValue(kBrowserProgressSteps);
  progress_->hide();
  searchLabel_->hide();
  searchDone_->show();
  infoComplete_ = true;
  sortRows(true);
}

void PuzzleBrowser::sortRows(bool full) {
  QTreeWidgetItem *selected = list_->currentItem();
  const QSignalBlocker block(list_);
  std::vector<BrowserRowItem *> rows;
  rows.reserve(static_cast<size_t>(list_->topLevelItemCount()));
  for (QTreeWidgetItem *i : list_->invisibleRootItem()->takeChildren())
    rows.push_back(static_cast<BrowserRowItem *>(i));
  QCollator collator;
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  collator.setNumericMode(true);
  const NameOrder names = [&collator](const std::string &a, const std::string &b) {
    const int c = collator.compare(QString::fromStdString(a), QString::fromStdString(b));
    return c != 0 ? c : a.compare(b);
  };
  const auto column = static_cast<BrowserColumn>(sortColumn_);
  std::stable_sort(rows.begin(), rows.end(), [&](const BrowserRowItem *a, const BrowserRowItem *b) {
    return full ? CompareRows(a->row, b->row, column, sortAscending_, names) < 0
                : CompareRowsByName(a->row, b->row, names) < 0;
  });
  QList<QTreeWidgetItem *> items(rows.begin(), rows.end());
  list_->addTopLevelItems(items);
  if (selected) {
    list_->setCurrentItem(selected);
    list_->scrollToItem(selected);
  }
}

void PuzzleBrowser::columnClicked(int column) {
  // The order means something only once every row has its information.
  if (!infoComplete_ || column < 0 || column >= kBrowserColumnCount) return;
  if (column == sortColumn_) {
    sortAscending_ = !sortAscending_;
  } else {
    sortColumn_ = column;
    sortAscending_ = true;
  }
  prompt_.sortColumn = sortColumn_;
  prompt_.sortAscending = sortAscending_;
  applyHeaderMarks();
  sortRows(true);
}

BrowserRowItem *PuzzleBrowser::rowNamed(const QString &name) const {
  for (int i = 0; i < list_->topLevelItemCount(); ++i) {
    auto *item = static_cast<BrowserRowItem *>(list_->topLevelItem(i));
    if (item->text(0) == name) return item;
  }
  return nullptr;
}

bool PuzzleBrowser::selectName(const QString &name) {
  BrowserRowItem *item = rowNamed(name);
  if (!item) return false;
  list_->setCurrentItem(item);
  return true;
}

QStringList PuzzleBrowser::rowTexts(const QString &name) const {
  QStringList out;
  if (BrowserRowItem *item = rowNamed(name))
    for (int c = 0; c < kBrowserColumnCount; ++c) out << item->text(c);
  return out;
}

QStringList PuzzleBrowser::rowNamesInOrder() const {
  QStringList out;
  for (int i = 0; i < list_->topLevelItemCount(); ++i) out << list_->topLevelItem(i)->text(0);
  return out;
}

void PuzzleBrowser::selectionChanged() {
  auto *item = static_cast<BrowserRowItem *>(list_->currentItem());
  if (!item || !item->isSelected()) return;
  if (!item->row.isFolder) fileName_->setText(item->text(0));
  previewTimer_.start();
}

void PuzzleBrowser::clearPreview() {
  sizeValue_->clear();
  coloursValue_->clear();
  titleValue_->clear();
  authorValue_->clear();
  createdValue_->clear();
  changedValue_->clear();
  bestTimes_->clear();
  QPixmap blank(picture_->size());
  blank.fill(Qt::white);
  picture_->setPixmap(blank);
  previewShown_ = false;
}

void PuzzleBrowser::startPreview() {
  auto *item = static_cast<BrowserRowItem *>(list_->currentItem());
  const std::string path = item && !item->row.isFolder ? rowPath(*item) : std::string();
  if (path == previewPath_) return;
  previewPath_ = path;
  if (path.empty()) {
    clearPreview();
    return;
  }
  const bool forPlaying = forGame_->isChecked();
  std::weak_ptr<BrowserRelay> relay = relay_;
  BrowserPool().start([relay, path, forPlaying] {
    PreviewData data = MakePreview(path, forPlaying);
    if (auto r = relay.lock())
      r->post([path, data = std::move(data)](PuzzleBrowser &d) { d.previewReady(path, data); });
  });
}

void PuzzleBrowser::previewReady(const std::string &path, const PreviewData &d) {
  if (path != previewPath_) return;  // another file is selected by now
  clearPreview();
  if (!d.loaded) return;
  sizeValue_->setText(ToQString(d.sizeText));
  coloursValue_->setText(ToQString(d.coloursText));
  titleValue_->setText(ToQString(d.title));
  authorValue_->setText(ToQString(d.author));
  createdValue_->setText(FileDate(d.created));
  changedValue_->setText(FileDate(d.changed));
  const QImage image = PreviewImage(d);
  const QSize area = picture_->size();
  const int factor = std::max(1, std::min(area.width() / image.width(), area.height() / image.height()));
  QPixmap shown(area);
  shown.fill(Qt::white);
  {
    QPainter p(&shown);
    const QSize size = image.size() * factor;
    p.drawImage(QRect(QPoint((area.width() - size.width()) / 2, (area.height() - size.height()) / 2), size), image);
  }
  picture_->setPixmap(shown);
  for (const AchievementRecord &r : d.bestTimes) {
    auto *row = new QTreeWidgetItem(bestTimes_);
    row->setText(0, ToQString(r.name));
    const long long s = r.seconds;
    row->setText(1, ToQString(FormatStr(StrId::BrowserTimeText, {s / 3600, (s / 60) % 60, s % 60})));
  }
  previewShown_ = true;
}

QStringList PuzzleBrowser::propertyTexts() const {
  return {sizeValue_->text(),   coloursValue_->text(), titleValue_->text(),
          authorValue_->text(), createdValue_->text(), changedValue_->text()};
}

QStringList PuzzleBrowser::bestTimeTexts() const {
  QStringList out;
  for (int i = 0; i < bestTimes_->topLevelItemCount(); ++i)
    out << bestTimes_->topLevelItem(i)->text(0) + QLatin1Char(' ') + bestTimes_->topLevelItem(i)->text(1);
  return out;
}

int PuzzleBrowser::message(const QString &text, QMessageBox::StandardButtons buttons, QMessageBox::Icon icon) {
  QMessageBox box(icon, QString(), text, buttons, this);
  box.setTextFormat(Qt::PlainText);  // the text carries a file name
  return messageRunner(box);
}

void PuzzleBrowser::goUp() {
  if (folder_ == QStringLiteral("/")) return;
  showFolderAt(QDir::cleanPath(folder_ + QStringLiteral("/..")), false);
}

void PuzzleBrowser::accept() {
  choose(false);
}

void PuzzleBrowser::choose(bool useSelection) {
  auto *item = static_cast<BrowserRowItem *>(list_->currentItem());
  if (item && !item->isSelected()) item = nullptr;
  const QString typed = fileName_->text().trimmed();
  // 1. A folder is entered.
  if (item && item->row.isFolder && (useSelection || typed.isEmpty() || typed == item->text(0))) {
    showFolderAt(pathOf(item->text(0)), false);
    return;
  }
  // 2. The selected row. Saving over it is asked about as for a typed name.
  if (item && (useSelection || typed.isEmpty())) {
    if (!prompt_.open && message(ToQString(FormatStr(StrId::BrowserFileExists, {Utf8(item->text(0))})),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::Question) != QMessageBox::Yes)
      return;
    prompt_.fileName = rowPath(*item);
  } else if (!typed.isEmpty()) {
    // 3. The typed name, in the shown folder unless it is a path of its own.
    QString name = typed;
    if (!prompt_.open) {
      const int filter = fileType_->currentIndex();
      const std::string pat =
          filter >= 0 && filter < static_cast<int>(filters_.size()) ? filters_[filter].second : ".*";
      name = ToQString(NameWithExtension(Utf8(name), pat, prompt_.defaultExtension));
    }
    const QString path = QDir::cleanPath(QDir::isAbsolutePath(name) ? name : pathOf(name));
    const QFileInfo info(path);
    if (info.isDir()) {
      fileName_->clear();
      showFolderAt(path, false);
      return;
    }
    if (prompt_.open) {
      if (!info.exists()) {
        message(ToQString(FormatStr(StrId::BrowserFileNotFound, {Utf8(typed)})), QMessageBox::Ok, QMessageBox::NoIcon);
        return;
      }
    } else if (info.exists()) {
      if (message(ToQString(FormatStr(StrId::BrowserFileExists, {Utf8(info.fileName())})),
                  QMessageBox::Yes | QMessageBox::No, QMessageBox::Question) != QMessageBox::Yes)
        return;
    }
    prompt_.fileName = Utf8(path);
  } else {
    return;  // 4. nothing chosen
  }
  prompt_.filterIndex = fileType_->currentIndex();
  prompt_.sortColumn = sortColumn_;
  prompt_.sortAscending = sortAscending_;
  QDialog::accept();
}

void PuzzleBrowser::newFolder() {
  if (!newFolderButton_->isEnabled()) return;
  const QDir dir(folder_);
  const std::string name = NewFolderName([&](const std::string &n) { return dir.exists(ToQString(n)); });
  stopWatcher();
  const bool made = dir.mkdir(ToQString(name));
  startWatcher();
  if (!made) return;
  BrowserRow row;
  row.name = name;
  row.isFolder = true;
  auto *item = new BrowserRowItem(row);
  {
    const QSignalBlocker block(list_);
    item->setText(0, ToQString(name));
    item->setIcon(0, folderIcon_);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    list_->addTopLevelItem(item);
  }
  list_->setFocus();
  list_->setCurrentItem(item);
  list_->editItem(item, 0);
}

void PuzzleBrowser::startRename(const QString &name) {
  if (BrowserRowItem *item = rowNamed(name)) {
    list_->setCurrentItem(item);
    list_->editItem(item, 0);
  }
}

bool PuzzleBrowser::renameTo(const QString &oldName, const QString &newName) {
  BrowserRowItem *item = rowNamed(oldName);
  if (!item || oldName == newName) return false;
  if (!IsValidEntryName(Utf8(newName))) {
    message(ToQString(FormatStr(StrId::BrowserBadName, {Utf8(newName)})), QMessageBox::Ok, QMessageBox::Warning);
    return false;
  }
  if (QFileInfo::exists(pathOf(newName))) {
    message(ToQString(FormatStr(StrId::BrowserNameTaken, {Utf8(newName)})), QMessageBox::Ok, QMessageBox::Warning);
    return false;
  }
  stopWatcher();
  const bool renamed = QFile::rename(pathOf(oldName), pathOf(newName));
  startWatcher();
  if (!renamed) return false;
  // The row takes the new name; its puzzle information is not read again.
  const QSignalBlocker block(list_);
  item->row.name = Utf8(newName);
  item->row.extension = item->row.isFolder ? std::string() : LowerExtension(item->row.name);
  item->row.hasInfo = false;
  if (!item->row.isFolder) {
    const std::string puzzleType = PuzzleTypeName(item->row.name);
    item->row.typeName = puzzleType;
  }
  item->setText(0, newName);
  item->setIcon(0, iconFor(item->row));
  setRowTexts(*item);
  if (item->isSelected() && !item->row.isFolder) fileName_->setText(newName);
  previewPath_.clear();
  previewTimer_.start();
  return true;
}

void PuzzleBrowser::itemRenamed(QTreeWidgetItem *changed, int column) {
  // Every change the dialog makes itself is made with the list's signals blocked: this one
  // comes from the row's editor (F2, the context menu, a new folder).
  if (column != 0) return;
  auto *item = static_cast<BrowserRowItem *>(changed);
  const QString oldName = ToQString(item->row.name);
  const QString newName = item->text(0);
  if (newName == oldName) return;
  {
    const QSignalBlocker block(list_);
    item->setText(0, oldName);  // renameTo finds the row by the name it had
  }
  renameTo(oldName, newName);
}

bool PuzzleBrowser::moveToTrash(const QString &name) {
  if (!rowNamed(name)) return false;
  stopWatcher();
  const bool moved = QFile::moveToTrash(pathOf(name));
  startWatcher();
  if (moved) showFolderAt(folder_, true);
  return moved;
}

void PuzzleBrowser::openContextMenu(const QString &name) {
  if (BrowserRowItem *item = rowNamed(name)) {
    list_->scrollToItem(item);
    contextMenu(list_->visualItemRect(item).center());
  }
}

void PuzzleBrowser::contextMenu(const QPoint &at) {
  auto *item = static_cast<BrowserRowItem *>(list_->itemAt(at));
  if (!item) return;
  list_->setCurrentItem(item);
  const QString name = item->text(0);
  QMenu menu(this);
  QAction *chooseAction = menu.addAction(ToQString(Str(StrId::BrowserChoose)));
  menu.setDefaultAction(chooseAction);
  menu.addSeparator();
  QAction *openFolder = menu.addAction(ToQString(Str(StrId::BrowserMenuOpenFolder)));
  QAction *rename = menu.addAction(ToQString(Str(StrId::BrowserMenuRename)));
  QAction *trash =
      menu.addAction(QIcon::fromTheme(QStringLiteral("user-trash")), ToQString(Str(StrId::BrowserMenuTrash)));
  QAction *copyPath = menu.addAction(ToQString(Str(StrId::BrowserMenuCopyPath)));
  QPointer<PuzzleBrowser> self(this);
  QAction *picked = menuRunner ? menuRunner(menu) : menu.exec(list_->viewport()->mapToGlobal(at));
  if (!self || !picked) return;
  if (picked == chooseAction) {
    choose(true);
  } else if (picked == openFolder) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder_));
  } else if (picked == rename) {
    startRename(name);
  } else if (picked == trash) {
    moveToTrash(name);
  } else if (picked == copyPath) {
    QApplication::clipboard()->setText(pathOf(name));
  }
}

void PuzzleBrowser::setDownloadAddress(const QString &address) {
  downloadLink_->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                             .arg(address.toHtmlEscaped(), ToQString(Str(StrId::BrowserDownloadLink)).toHtmlEscaped()));
}

}  // namespace quadrill
