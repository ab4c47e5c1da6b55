// The options dialog's rules that need no widgets: its pages, file-type boxes and enabling.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "app/app_options.h"
#include "common/strings.h"

namespace quadrill {

// Tab captions, in the order the dialog shows them: "Игра", "Решение", "Фон", "Файлы".
inline constexpr std::array<StrId, 4> kOptionsPageStrings{StrId::OptionsPageGame, StrId::OptionsPageSolving,
                                                          StrId::OptionsPageBackground, StrId::OptionsPageFiles};

// A check box of the "Файлы" page: the format's registration index it sets and its caption
// ("*.JC"). The native format (index 0) is always associated and has no box.
struct FileTypeBox {
  int formatIndex;
  std::string caption;
};
// One box per format that can be registered, from the table of formats, by registration index.
const std::vector<FileTypeBox> &FileTypeBoxes();

inline constexpr int32_t kMinVariantLimit = 1;

// "Восстановить" on "Решение" puts the two expert switches back and is offered only while they differ.
bool CanRestoreSolverDefaults(bool startWithRows, bool ignoreErroneousLines);

// What the "Фон" page lets the user touch for a choice of picture or fill and the gradient box.
struct BackgroundEnabling {
  bool picture = false;  // path, browse button, placement
  bool fill = false;     // "Цвет 1", "Градиент"
  bool colour2 = false;  // only a gradient has a second colour
  bool operator==(const BackgroundEnabling &) const = default;
};
BackgroundEnabling BackgroundControls(bool workspacePicture, bool workspaceGradient);

// The fields the dialog's pages own, copied from `pages` into `options`; every other field
// (window state, bars, players...) keeps the value it has, whatever happened meanwhile.
void TakeOptionsPages(const AppOptions &pages, AppOptions &options);

}  // namespace quadrill
