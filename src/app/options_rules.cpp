// The options dialog's rules that need no widgets.
#include "app/options_rules.h"

#include <algorithm>

#include "formats/file_formats.h"

namespace quadrill {

const std::vector<FileTypeBox> &FileTypeBoxes() {
  static const std::vector<FileTypeBox> boxes = [] {
    std::vector<FileTypeBox> all;
    for (const FileFormat &format : FileFormats()) {
      if (format.registrationIndex <= 0) continue;
      std::string caption = std::string("*.") + format.extension;
      for (char &c : caption)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      all.push_back({format.registrationIndex, std::move(caption)});
    }
    std::sort(all.begin(), all.end(),
              [](const FileTypeBox &a, const FileTypeBox &b) { return a.formatIndex < b.formatIndex; });
    return all;
  }();
  return boxes;
}

bool CanRestoreSolverDefaults(bool startWithRows, bool ignoreErroneousLines) {
  return !startWithRows || ignoreErroneousLines;
}

BackgroundEnabling BackgroundControls(bool workspacePicture, bool workspaceGradient) {
  return {workspacePicture, !workspacePicture, !workspacePicture && workspaceGradient};
}

void TakeOptionsPages(const AppOptions &pages, AppOptions &options) {
  // "Игра"
  options.autoMarkNumbers = pages.autoMarkNumbers;
  options.underlineFocusedNumbers = pages.underlineFocusedNumbers;
  options.showNumbersAtEdges = pages.showNumbersAtEdges;
  options.pauseOnFocusLoss = pages.pauseOnFocusLoss;
  options.showCrosshair = pages.showCrosshair;
  options.crosshairOnNumbersOnly = pages.crosshairOnNumbersOnly;
  options.alwaysShowSketch = pages.alwaysShowSketch;
  options.pencilDrawsRectangles = pages.pencilDrawsRectangles;
  options.hideSolutionErrors = pages.hideSolutionErrors;
  options.useGradients = pages.useGradients;
  options.warnBeforeHint = pages.warnBeforeHint;
  // "Решение"
  options.variantLimit = pages.variantLimit;
  options.fullAnalysisDefault = pages.fullAnalysisDefault;
  options.ignoreErroneousLines = pages.ignoreErroneousLines;
  options.startWithRows = pages.startWithRows;
  options.warnBeforeAutoSolve = pages.warnBeforeAutoSolve;
  // "Фон"
  options.workspacePicture = pages.workspacePicture;
  options.workspacePicturePath = pages.workspacePicturePath;
  options.workspacePictureMode = pages.workspacePictureMode;
  options.workspaceColor1 = pages.workspaceColor1;
  options.workspaceColor2 = pages.workspaceColor2;
  options.workspaceGradient = pages.workspaceGradient;
  // "Файлы"
  for (const FileTypeBox &box : FileTypeBoxes())
    options.registerFileTypes[static_cast<size_t>(box.formatIndex)] =
        pages.registerFileTypes[static_cast<size_t>(box.formatIndex)];
  options.openInGameMode = pages.openInGameMode;
  options.chooseModeForNewPuzzle = pages.chooseModeForNewPuzzle;
}

}  // namespace quadrill
