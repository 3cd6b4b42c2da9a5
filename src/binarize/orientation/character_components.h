// Showing the components of a bitonal image that are shaped like characters to the orientation networks.
#pragma once

#include "imaging/bitonal/components.h"
#include "networks/evaluator.h"
#include "records/orientation.h"

namespace yelm {

class CharacterSampler {
 public:
  // Loads the networks that the settings enable. `image` is the one that the components were found in; all three
  // arguments must outlive the sampler.
  static Result<CharacterSampler> Create(ImageView image, const OrientationSettings& settings,
                                         const ComponentSet& components);

  // Moves on to the next component that passes the shape tests. The order is scattered, so that the first few dozen
  // come from all over the page. False when none is left.
  bool Next();
  const Component& component() const { return *component_; }
  // A network's belief in the four directions in which the top of the component may point.
  std::span<const double> ScoresOf(int slot) const { return std::span(scores_[slot].values).first(4); }
  // The slots of the enabled networks.
  const Vector<int>& slots() const { return slots_; }

 private:
  CharacterSampler(ImageView image, const OrientationSettings& settings, const ComponentSet& components,
                   const NetworkTable& networks);

  ImageView image_;
  const OrientationSettings& settings_;
  const ComponentSet& components_;
  const NetworkTable& networks_;
  Vector<int> slots_;
  int stride_;
  int visited_ = 0;
  const Component* component_ = nullptr;
  NetworkScores scores_;
};

Vector<int> EnabledSlots(const OrientationSettings& settings);

// Paints up to `wanted` components that some network takes for characters black into `mask`, and counts them.
Result<int> FindCharacterComponents(ImageView image, const OrientationSettings& settings,
                                    const ComponentSet& components, int wanted, MutableImageView mask);

}  // namespace yelm
