// PuzzleBrowser: the program's own open and save prompt for puzzles, a small library of the
// shown folder with sizes, colours, progress, a preview and the best times.
#pragma once

#include <QDialog>
#include <QIcon>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "document/document_ui.h"
#include "library/browser_listing.h"
#include "library/qt/modal_runner.h"

class QCheckBox;
class QComboBox;
class QFileSystemWatcher;
class QGroupBox;
class QAction;
class QLabel;
class QMenu;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace quadrill {

class BrowserRelay;
class StripedListCtrl;
class BrowserRowItem;

class PuzzleBrowser : public QDialog {
  Q_OBJECT
 public:
  // `prompt` gives the inputs; result() tells the outputs after the dialog ends. `index` may be
  // null (no cache).
  PuzzleBrowser(const FilePromptDialog &prompt, std::shared_ptr<SharedPuzzleIndex> index, QWidget *parent = nullptr);
  ~PuzzleBrowser() override;

  // The prompt's outputs: the chosen path (on OK), the filter index, the sort order and the open mode.
  const FilePromptDialog &result() const { return prompt_; }

  // Where the link to the full collection leads (the download page's address when not set).
  void setDownloadAddress(const QString &address);

  // How the dialog runs its message boxes (tests answer them at once).
  ModalRunner<QMessageBox> messageRunner = ExecRunner<QMessageBox>();
  // How the row's context menu runs and which action it returns; empty: at the pointer.
  std::function<QAction *(QMenu &)> menuRunner;

  // For tests and screenshots.
  QString currentFolder() const { return folder_; }
  bool infoComplete() const { return infoComplete_; }
  bool previewShown() const { return previewShown_; }
  QTreeWidget *fileList() const;
  const std::shared_ptr<BrowserSync> &sync() const { return sync_; }
  void showFolder(const QString &folder) { showFolderAt(folder, false); }
  // Selects the row of that name; false when there is none.
  bool selectName(const QString &name);
  // The texts of a row: name, type, size, colours, statistics.
  QStringList rowTexts(const QString &name) const;
  QStringList rowNamesInOrder() const;
  void clickColumn(int column) { columnClicked(column); }
  void startRename(const QString &name);
  // The context menu of the row of that name, run through menuRunner.
  void openContextMenu(const QString &name);
  bool renameTo(const QString &oldName, const QString &newName);
  bool moveToTrash(const QString &name);
  void newFolder();
  // The texts of the properties group and the best-times rows.
  QStringList propertyTexts() const;
  QStringList bestTimeTexts() const;
  void accept() override;

 signals:
  // The radio pair changed the application's open mode.
  void openModeChanged(bool forPlaying);

 private:
  friend class BrowserRelay;
  void buildControls();
  void fillFolderCombo();
  void showFolderAt(const QString &folder, bool keepPosition);
  void refresh();
  void startWatcher();
  void stopWatcher();
  void rowsFound(uint64_t generation, std::vector<BrowserRow> rows);
  void listingDone(uint64_t generation, int count, bool failed);
  void rowInfo(uint64_t generation, int index, const BrowserRow &row);
  void progressed(uint64_t generation, int value);
  void infoDone(uint64_t generation);
  void previewReady(const std::string &path, const PreviewData &data);
  void sortRows(bool full);
  void applyHeaderMarks();
  void columnClicked(int column);
  void selectionChanged();
  void startPreview();
  void clearPreview();
  void applyModeVisibility();
  void choose(bool useSelection);
  void goUp();
  void contextMenu(const QPoint &at);
  void itemRenamed(QTreeWidgetItem *item, int column);
  void setRowTexts(BrowserRowItem &item);
  int message(const QString &text, QMessageBox::StandardButtons buttons, QMessageBox::Icon icon);
  QString pattern() const;
  QString pathOf(const QString &name) const;
  std::string rowPath(const BrowserRowItem &item) const;
  BrowserRowItem *rowNamed(const QString &name) const;
  QIcon iconFor(const BrowserRow &row);

  FilePromptDialog prompt_;
  QLabel *downloadLink_ = nullptr;
  std::shared_ptr<SharedPuzzleIndex> index_;
  std::shared_ptr<BrowserSync> sync_;
  std::shared_ptr<BrowserRelay> relay_;
  std::vector<std::pair<std::string, std::string>> filters_;

  QString folder_;
  uint64_t generation_ = 0;
  bool infoComplete_ = false;
  int keepTopRow_ = 0;
  int sortColumn_ = 2;
  bool sortAscending_ = true;
  std::vector<BrowserRowItem *> byIndex_;  // the current listing's rows by their index
  std::string previewPath_;
  bool previewShown_ = false;
  QTimer previewTimer_, refreshTimer_;
  QFileSystemWatcher *watcher_ = nullptr;
  QIcon folderIcon_, puzzleIcon_, fileIcon_, paletteIcon_;
  std::map<QString, QIcon> mimeIcons_;

  QComboBox *folderCombo_ = nullptr;
  QToolButton *newFolderButton_ = nullptr, *upButton_ = nullptr;
  QTreeWidget *list_ = nullptr;
  QLineEdit *fileName_ = nullptr;
  QComboBox *fileType_ = nullptr;
  QLabel *searchLabel_ = nullptr, *searchDone_ = nullptr;
  QProgressBar *progress_ = nullptr;
  QLabel *sizeValue_ = nullptr, *coloursValue_ = nullptr, *titleValue_ = nullptr, *authorValue_ = nullptr,
         *createdValue_ = nullptr, *changedValue_ = nullptr;
  QGroupBox *previewGroup_ = nullptr, *bestGroup_ = nullptr;
  QLabel *picture_ = nullptr;
  StripedListCtrl *bestTimes_ = nullptr;
  QRadioButton *forGame_ = nullptr, *forEditing_ = nullptr;
  QPushButton *playButton_ = nullptr, *openButton_ = nullptr, *saveButton_ = nullptr, *cancelButton_ = nullptr;
};

}  // namespace quadrill
