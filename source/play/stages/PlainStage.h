#pragma once
// The plain default stage ("stage"): a stage floor and its back wall, with
// two lights and curtains unless the low-quality setting is on.

#include "source/play/stages/Stage.h"

class PlainStage final : public Stage {
 public:
  static constexpr const char* kId = "stage";

  PlainStage();
  ~PlainStage() override;

  void buildBehind(PlayState& song) override;
};
