#pragma once
// The clouds stage: the open sky, clouds drifting slowly behind, and the
// platform the characters stand on.

#include "source/play/stages/Stage.h"

class CloudsStage final : public Stage {
 public:
  static constexpr const char* kId = "clouds";

  CloudsStage();
  ~CloudsStage() override;

  void buildBehind(PlayState& song) override;
};
