/*
 * Stores and reloads the scores of a health target through one visitor, so both directions use the
 * same keys and stop at the same stage.
 */
#include "records/health_results.h"

#include "core/settings_reader.h"

namespace yelm::CHealth {
namespace {

// Each stage has values only when the one before it went well.
void VisitResults(const auto& visit, auto& results) {
  // When loading, each status must be filled before it is tested. A target with AnalysisStatus 2
  // stops after two values, and a load leaves Uniformity at 0 and RollersMaxLineDist at 99.
  visit("CHealth.FoundHealthTarget.Bool", results.FoundHealthTarget);
  if (!results.FoundHealthTarget) return;
  visit("CHealth.AnalysisStatus.Int", results.AnalysisStatus);
  if (results.AnalysisStatus != 0) return;
  visit("CHealth.DataValidStatus.Int", results.DataValidStatus);
  if (results.DataValidStatus != 0) return;
  visit("CHealth.Uniformity.Int", results.Uniformity);
  visit("CHealth.Clarity.Int", results.Clarity);
  visit("CHealth.Rollers.Int", results.Rollers);
  visit("CHealth.RollersMaxLineDist.Double", results.RollersMaxLineDist);
  visit("CHealth.RollersAngleSpread.Double", results.RollersAngleSpread);
  visit("CHealth.RollersStretchSpread.Double", results.RollersStretchSpread);
  visit("CHealth.RollersVertStretch.Double", results.RollersVertStretch);
}

}  // namespace

HealthResults YRM_LoadResults(const AttributeStore& store, Bag bag) {
  HealthResults results;
  // Without the flag the defaults come back, the same as for a page analysed without a target.
  if (store.IsOn(bag, kAnalysisDoneKey)) VisitResults(SettingsReader(store, bag), results);
  return results;
}

void YRM_SaveResults(AttributeStore& store, Bag bag, const HealthResults& results) {
  store.SetIntAttribute(bag, kAnalysisDoneKey, 1);
  VisitResults(ResultsWriter(store, bag), results);
}

}  // namespace yelm::CHealth
