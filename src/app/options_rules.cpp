// The options dialog's rules that need no widgets.
#include "app/options_rules.h"

namespace quadrill {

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
  for (const FileTypeBox &box : kFileTypeBoxes)
    options.registerFileTypes[static_cast<size_t>(box.formatIndex)] =
        pages.registerFileTypes[static_cast<size_t>(box.formatIndex)];
  options.openInGameMode = pages.openInGameMode;
  options.chooseModeForNewPuzzle = pages.chooseModeForNewPuzzle;
}

}  // namespace quadrill
