// The options blob: six leading fields, then groups A-K read only while bytes remain.
#include "app/app_options.h"

#include "common/strings.h"
#include "formats/archive.h"

namespace quadrill {

namespace {

bool ValidColour(uint32_t c) {
  return c <= 0xFFFFFF;
}

bool Flag(ArchiveReader &in) {
  return in.Byte() != 0;
}

}  // namespace

std::string DefaultWorkspacePicturePath(const std::string &dataFolder) {
  return dataFolder + "/" + std::string(Str(StrId::BackgroundsFolder)) + "/" +
         std::string(Str(StrId::DefaultBackgroundFile));
}

std::vector<uint8_t> EncodeOptions(const AppOptions &o, const PlayerList &players) {
  ArchiveWriter w;
  for (uint8_t b : o.registerFileTypes) w.Byte(b);
  w.Byte(o.autoMarkNumbers);
  w.Int32(o.variantLimit);
  w.Byte(o.fullAnalysisDefault);
  w.Byte(o.ignoreErroneousLines);
  w.Byte(o.startWithRows);
  for (bool b : {o.startMaximized, o.openInGameMode, o.applyDefaultStyleMono, o.showStatisticsBar, o.autoJump,
                 o.showNavigatorAtStart, o.workspacePicture})
    w.Byte(b);
  w.Colour(o.workspaceColor1);
  w.String(o.workspacePicturePath);
  w.Int32(o.workspacePictureMode);
  for (bool b : {o.applyDefaultStyleColour, o.underlineFocusedNumbers, o.largeToolbarButtons, o.showNumbersAtEdges,
                 o.pauseOnFocusLoss, o.showCrosshair, o.crosshairOnNumbersOnly})
    w.Byte(b);
  w.Int32(o.browserSortColumn);
  for (bool b :
       {o.browserSortAscending, o.alwaysShowSketch, o.pencilDrawsRectangles, o.warnBeforeAutoSolve, o.fullScreen})
    w.Byte(b);
  w.Colour(o.workspaceColor2);
  for (bool b : {o.workspaceGradient, o.hideSolutionErrors, o.useGradients, o.warnBeforeHint, o.chooseModeForNewPuzzle})
    w.Byte(b);
  players.serialize(w);
  for (bool b : {o.severalPuzzles, o.showClipboardBar, o.showVariantsBar, o.showRulesAtStart, o.showColourPickHint,
                 o.showNewsOffer})
    w.Byte(b);
  return w.Release();
}

bool DecodeOptions(std::span<const uint8_t> blob, AppOptions &options, PlayerList &players) {
  ArchiveReader in(blob);
  AppOptions o = options;
  for (auto &b : o.registerFileTypes) b = in.Byte() != 0 ? 1 : 0;
  o.autoMarkNumbers = Flag(in);
  o.variantLimit = in.Int32();
  o.fullAnalysisDefault = Flag(in);
  o.ignoreErroneousLines = Flag(in);
  o.startWithRows = Flag(in);
  if (!in.Ok() || o.variantLimit < 1 || o.variantLimit > kMaxVariantLimit) return false;

  // Each group goes into a copy that is kept only when the group was complete and sound.
  AppOptions taken = o;
  PlayerList list = players;
  auto group = [&](auto read) {
    if (in.Remaining() == 0) return false;
    AppOptions next = taken;
    if (!read(next) || !in.Ok()) return false;
    taken = next;
    return true;
  };
  // A later group is read only when every earlier one was, as each starts where the last ended.
  [[maybe_unused]] const bool complete =
      group([&](AppOptions &n) {
        n.startMaximized = Flag(in);
        n.openInGameMode = Flag(in);
        n.applyDefaultStyleMono = Flag(in);
        n.showStatisticsBar = Flag(in);
        return true;
      }) &&
      group([&](AppOptions &n) {
        n.autoJump = Flag(in);
        n.showNavigatorAtStart = Flag(in);
        return true;
      }) &&
      group([&](AppOptions &n) {
        n.workspacePicture = Flag(in);
        n.workspaceColor1 = in.Colour();
        n.workspacePicturePath = in.String();
        n.workspacePictureMode = in.Int32();
        n.applyDefaultStyleColour = Flag(in);
        n.underlineFocusedNumbers = Flag(in);
        return ValidColour(n.workspaceColor1) && (n.workspacePictureMode == 0 || n.workspacePictureMode == 1);
      }) &&
      group([&](AppOptions &n) {
        n.largeToolbarButtons = Flag(in);
        n.showNumbersAtEdges = Flag(in);
        n.pauseOnFocusLoss = Flag(in);
        n.showCrosshair = Flag(in);
        n.crosshairOnNumbersOnly = Flag(in);
        n.browserSortColumn = in.Int32();
        n.browserSortAscending = Flag(in);
        n.alwaysShowSketch = Flag(in);
        n.pencilDrawsRectangles = Flag(in);
        n.warnBeforeAutoSolve = Flag(in);
        return n.browserSortColumn >= 0 && n.browserSortColumn <= 4;
      }) &&
      group([&](AppOptions &n) {
        n.fullScreen = Flag(in);
        n.workspaceColor2 = in.Colour();
        n.workspaceGradient = Flag(in);
        return ValidColour(n.workspaceColor2);
      }) &&
      group([&](AppOptions &n) {
        n.hideSolutionErrors = Flag(in);
        return true;
      }) &&
      group([&](AppOptions &n) {
        n.useGradients = Flag(in);
        return true;
      }) &&
      group([&](AppOptions &n) {
        n.warnBeforeHint = Flag(in);
        n.chooseModeForNewPuzzle = Flag(in);
        return true;
      }) &&
      group([&](AppOptions &n) {
        PlayerList read = list;
        if (!read.deserialize(in)) return false;
        n.severalPuzzles = Flag(in);
        if (in.Ok()) list = std::move(read);
        return true;
      }) &&
      group([&](AppOptions &n) {
        n.showClipboardBar = Flag(in);
        n.showVariantsBar = Flag(in);
        n.showRulesAtStart = Flag(in);
        n.showColourPickHint = Flag(in);
        return true;
      }) &&
      group([&](AppOptions &n) {
        n.showNewsOffer = Flag(in);
        return true;
      });
  options = std::move(taken);
  players = std::move(list);
  return true;
}

bool LoadOptions(SettingsStore &store, const std::string &dataFolder, AppOptions &options, PlayerList &players) {
  const std::string saveOpt = ProfileSection(kSaveOptSection);
  if (store.CreateKey(saveOpt)) store.WriteUInt32(saveOpt, kSaveOptionsEntry, 1);
  options.workspacePicturePath = DefaultWorkspacePicturePath(dataFolder);
  std::vector<uint8_t> blob;
  return ReadLengthBlob(store, kProfileKey, kOptionsValue, kOptionsLengthValue, blob) &&
         DecodeOptions(blob, options, players);
}

bool SaveOptions(SettingsStore &store, const AppOptions &options, const PlayerList &players) {
  return WriteLengthBlob(store, kProfileKey, kOptionsValue, kOptionsLengthValue, EncodeOptions(options, players));
}

bool CleanUpSettingsAtExit(SettingsStore &store) {
  if (!store.KeyExists(kProfileKey)) return false;
  if (store.ReadUInt32(ProfileSection(kSaveOptSection), kSaveOptionsEntry) == 1u) return false;
  return store.DeleteKey(kProfileKey);
}

DocOptions ToDocOptions(const AppOptions &o) {
  DocOptions d;
  d.autoMarkNumbers = o.autoMarkNumbers;
  d.variantLimit = o.variantLimit;
  d.fullAnalysisDefault = o.fullAnalysisDefault;
  d.ignoreErroneousLines = o.ignoreErroneousLines;
  d.startWithRows = o.startWithRows;
  d.openInGameMode = o.openInGameMode;
  d.applyDefaultStyleMono = o.applyDefaultStyleMono;
  d.applyDefaultStyleColour = o.applyDefaultStyleColour;
  d.warnBeforeAutoSolve = o.warnBeforeAutoSolve;
  d.warnBeforeHint = o.warnBeforeHint;
  d.pencilDrawsRectangles = o.pencilDrawsRectangles;
  d.autoJump = o.autoJump;
  d.chooseModeForNewPuzzle = o.chooseModeForNewPuzzle;
  d.browserSortColumn = o.browserSortColumn;
  d.browserSortAscending = o.browserSortAscending;
  return d;
}

void TakeDocOptions(const DocOptions &d, AppOptions &o) {
  o.autoMarkNumbers = d.autoMarkNumbers;
  o.variantLimit = d.variantLimit;
  o.fullAnalysisDefault = d.fullAnalysisDefault;
  o.ignoreErroneousLines = d.ignoreErroneousLines;
  o.startWithRows = d.startWithRows;
  o.openInGameMode = d.openInGameMode;
  o.applyDefaultStyleMono = d.applyDefaultStyleMono;
  o.applyDefaultStyleColour = d.applyDefaultStyleColour;
  o.warnBeforeAutoSolve = d.warnBeforeAutoSolve;
  o.warnBeforeHint = d.warnBeforeHint;
  o.pencilDrawsRectangles = d.pencilDrawsRectangles;
  o.autoJump = d.autoJump;
  o.chooseModeForNewPuzzle = d.chooseModeForNewPuzzle;
  o.browserSortColumn = d.browserSortColumn;
  o.browserSortAscending = d.browserSortAscending;
}

}  // namespace quadrill
