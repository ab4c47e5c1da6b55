// AppOptions: the 42 application options, the "Options" blob and the profile entries kept beside it.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "document/doc_options.h"
#include "library/player_list.h"
#include "platform/settings_store.h"

namespace quadrill {

// Fields in stored order; the comments name the group a field belongs to.
struct AppOptions {
  std::array<uint8_t, 10> registerFileTypes{1, 0, 0, 0, 0, 0, 0, 0, 0, 0};  // by formatIndex
  bool autoMarkNumbers = true;
  int32_t variantLimit = 1000;
  bool fullAnalysisDefault = true;
  bool ignoreErroneousLines = false;
  bool startWithRows = true;
  // A
  bool startMaximized = true;
  bool openInGameMode = true;
  bool applyDefaultStyleMono = true;
  bool showStatisticsBar = true;
  // B
  bool autoJump = false;
  bool showNavigatorAtStart = true;
  // C
  bool workspacePicture = true;
  uint32_t workspaceColor1 = 0x008000;
  std::string workspacePicturePath;  // UTF-8; see DefaultWorkspacePicturePath
  int32_t workspacePictureMode = 0;  // 0 stretch, 1 tile
  bool applyDefaultStyleColour = true;
  bool underlineFocusedNumbers = true;
  // D
  bool largeToolbarButtons = false;
  bool showNumbersAtEdges = true;
  bool pauseOnFocusLoss = true;
  bool showCrosshair = true;
  bool crosshairOnNumbersOnly = false;
  int32_t browserSortColumn = 2;
  bool browserSortAscending = true;
  bool alwaysShowSketch = false;
  bool pencilDrawsRectangles = false;
  bool warnBeforeAutoSolve = true;
  // E
  bool fullScreen = false;
  uint32_t workspaceColor2 = 0x000000;
  bool workspaceGradient = true;
  // F
  bool hideSolutionErrors = false;
  // G
  bool useGradients = true;
  // H
  bool warnBeforeHint = true;
  bool chooseModeForNewPuzzle = true;
  // I: the player list travels here, between chooseModeForNewPuzzle and severalPuzzles
  bool severalPuzzles = false;
  // J
  bool showClipboardBar = true;
  bool showVariantsBar = true;
  bool showRulesAtStart = true;
  bool showColourPickHint = true;
  // K
  bool showNewsOffer = true;
  bool operator==(const AppOptions &) const = default;
};

inline constexpr std::string_view kOptionsValue = "Options";
inline constexpr std::string_view kOptionsLengthValue = "OptionsLen";
inline constexpr std::string_view kSaveOptSection = "SaveOpt";
inline constexpr std::string_view kSaveOptionsEntry = "SaveOptions";
inline constexpr int32_t kMaxVariantLimit = 32767;

// "<data folder>/Backgrounds/Default.jpg" (the texts BackgroundsFolder and DefaultBackgroundFile).
std::string DefaultWorkspacePicturePath(const std::string &dataFolder);

// All 42 fields, the player list as its section.
std::vector<uint8_t> EncodeOptions(const AppOptions &options, const PlayerList &players);
// Fields 1-6, then each group while bytes remain. A group is taken whole or not at
// all: one cut short or holding values the options dialog cannot give (a variant
// limit outside 1..32767, a sort column outside 0..4, a colour above 0xFFFFFF, an
// unsound player list) ends the reading and it and the later groups keep their
// values. Returns false, changing nothing, when fields 1-6 cannot be read.
bool DecodeOptions(std::span<const uint8_t> blob, AppOptions &options, PlayerList &players);

// Start-up: writes "SaveOpt"/"SaveOptions" = 1, sets the picture path to its default,
// then reads the blob. False (defaults kept) when there is none or it cannot be read.
bool LoadOptions(SettingsStore &store, const std::string &dataFolder, AppOptions &options, PlayerList &players);
// Writes "OptionsLen" and "Options"; false when the keys cannot be created.
bool SaveOptions(SettingsStore &store, const AppOptions &options, const PlayerList &players);
// Exit: unless "SaveOpt"/"SaveOptions" is 1, the whole profile key goes. True when it was deleted.
bool CleanUpSettingsAtExit(SettingsStore &store);

// The values the document rules read, and the ones its dialogs hand back.
DocOptions ToDocOptions(const AppOptions &options);
void TakeDocOptions(const DocOptions &doc, AppOptions &options);

}  // namespace quadrill
