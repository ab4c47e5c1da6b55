// CPaletteBar: the "Палитра" bar with the fifteen colour swatches and the current colour of the attached puzzle.
#pragma once

#include <QString>
#include <QToolBar>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class QAbstractButton;
class QAction;
class QLabel;
class QPushButton;

namespace quadrill {

class CPuzzleDoc;

namespace palette_bar_detail {
class SwatchButton;
}

// The bar keeps the frame's current colour. Attached to a document it draws the swatches in
// the document's palette; in editing modes it offers all fifteen colours, while the puzzle is
// being solved (or the solver runs) only the colours its clues use, so a player cannot pick a
// colour the puzzle has no number of. A black-and-white puzzle uses one colour, normally
// black, so its bar shows that single swatch rather than none: the current-colour box then
// agrees with what the pencil paints. Without a document the controls are disabled.
class CPaletteBar : public QToolBar {
  Q_OBJECT

 public:
  static constexpr int kColours = 15;
  // Shows the hint; the callee reads and writes *dontShowAgain.
  using MessageHook =
      std::function<void(const QString &caption, const QString &header, const QString &text, bool *dontShowAgain)>;

  explicit CPaletteBar(QWidget *parent = nullptr);
  ~CPaletteBar() override;

  // Fills the bar from `doc`; nullptr disables the controls. The bar keeps the pointer until
  // the next Attach, so the owner detaches before the document goes away.
  void Attach(const CPuzzleDoc *doc);
  const CPuzzleDoc *Attached() const { return doc_; }
  // Reads the attached document again (palette, mode, clue colours).
  void Refresh();
  bool IsActive() const { return doc_ != nullptr; }

  int CurrentColour() const { return current_; }
  // Makes c (0..14) current; ignored for other values and, while a document is attached, for
  // a colour whose swatch is not offered.
  void SelectColour(int c);
  // The colours whose swatches are offered, ascending.
  const std::vector<int> &ShownColours() const { return shown_; }

  // Who decides on the hint a click in solving mode gives: it is shown while `shouldShow`
  // answers true, and ticking its box calls setShow(false). Unset, the bar keeps the choice
  // itself for as long as it lives.
  void SetColourPickHint(std::function<bool()> shouldShow, std::function<void(bool)> setShow);
  // Replaces the message dialog (tests); an empty hook restores CMessageBoxDlg.
  void SetMessageHook(MessageHook hook);

  QAbstractButton *Swatch(int c) const;
  QAbstractButton *CurrentSwatch() const;
  QPushButton *StyleLink() const { return link_; }

 signals:
  // The current colour changed, by a click, SelectColour or the refresh rule.
  void colourSelected(int colour);
  // "Настроить палитру>>": the owner opens the puzzle's style dialog.
  void styleRequested();

 private:
  bool Restricted() const;
  void SwatchClicked(int c);
  void SetCurrent(int c);
  void UpdateSwatches();
  void SetControlsEnabled(bool enabled);
  void ResizeSwatches();

  const CPuzzleDoc *doc_ = nullptr;
  int current_ = 0;
  std::vector<int> shown_;
  std::array<uint32_t, 16> palette_{};
  std::array<palette_bar_detail::SwatchButton *, kColours> swatches_{};
  std::array<QAction *, kColours> swatchActions_{};
  QLabel *currentLabel_ = nullptr;
  palette_bar_detail::SwatchButton *currentSwatch_ = nullptr;
  QPushButton *link_ = nullptr;

  std::function<bool()> shouldShowHint_;
  std::function<void(bool)> setShowHint_;
  bool ownShowHint_ = true;
  MessageHook messageHook_;
};

}  // namespace quadrill
