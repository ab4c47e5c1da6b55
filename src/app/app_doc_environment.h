// AppDocEnvironment: the documents' environment over the application's options, players and settings.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "app/app_options.h"
#include "document/doc_options.h"
#include "library/player_list.h"
#include "platform/settings_store.h"

namespace quadrill {

class AppDocEnvironment : public DocEnvironment {
 public:
  // The clock defaults to the system's.
  AppDocEnvironment(AppOptions &options, PlayerList &players, SettingsStore &store, std::string userName,
                    std::string dataFolder, std::function<int64_t()> clock = {});

  DocOptions Options() const override { return ToDocOptions(options_); }
  void SetOptions(const DocOptions &options) override { TakeDocOptions(options, options_); }
  int64_t Now() const override;
  std::string UserName() const override { return userName_; }
  // "DefStyle" with its length in "Length", under the profile key.
  bool LoadDefaultStyleBlob(std::vector<uint8_t> &blob) const override;
  bool SaveDefaultStyleBlob(const std::vector<uint8_t> &blob) override;
  // The current player's totals grow.
  void RecordSolvedPuzzle(int32_t width, int32_t height, int32_t colourCount, int64_t seconds) override;
  // "Document"/"InitialDir".
  std::string InitialDir() const override;
  void SetInitialDir(const std::string &folder) override;
  std::string DataFolder() const override { return dataFolder_; }

 private:
  AppOptions &options_;
  PlayerList &players_;
  SettingsStore &store_;
  std::string userName_;
  std::string dataFolder_;
  std::function<int64_t()> clock_;
};

}  // namespace quadrill
