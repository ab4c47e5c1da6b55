// The documents' environment: options both ways, the default-style blob, players, the prompt folder.
#include "app/app_doc_environment.h"

#include <chrono>

#include "document/style_blob.h"

namespace quadrill {

namespace {
constexpr std::string_view kDocumentSection = "Document";
constexpr std::string_view kInitialDirEntry = "InitialDir";
}  // namespace

AppDocEnvironment::AppDocEnvironment(AppOptions &options, PlayerList &players, SettingsStore &store,
                                     std::string userName, std::string dataFolder, std::function<int64_t()> clock)
    : options_(options),
      players_(players),
      store_(store),
      userName_(std::move(userName)),
      dataFolder_(std::move(dataFolder)),
      clock_(std::move(clock)) {}

int64_t AppDocEnvironment::Now() const {
  if (clock_) return clock_();
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

bool AppDocEnvironment::LoadDefaultStyleBlob(std::vector<uint8_t> &blob) const {
  return ReadLengthBlob(store_, kProfileKey, kDefaultStyleValue, kDefaultStyleLengthValue, blob);
}

bool AppDocEnvironment::SaveDefaultStyleBlob(const std::vector<uint8_t> &blob) {
  return WriteLengthBlob(store_, kProfileKey, kDefaultStyleValue, kDefaultStyleLengthValue, blob);
}

void AppDocEnvironment::RecordSolvedPuzzle(int32_t width, int32_t height, int32_t colourCount, int64_t seconds) {
  if (PlayerRecord *p = players_.current()) p->recordSolved({width, height, colourCount}, seconds);
}

std::string AppDocEnvironment::InitialDir() const {
  return store_.ReadText(ProfileSection(kDocumentSection), kInitialDirEntry).value_or(std::string());
}

void AppDocEnvironment::SetInitialDir(const std::string &folder) {
  const std::string key = ProfileSection(kDocumentSection);
  if (store_.CreateKey(key)) store_.WriteText(key, kInitialDirEntry, folder);
}

}  // namespace quadrill
