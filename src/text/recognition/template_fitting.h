#pragma once

#include "text/recognition/character_cell.h"
#include "text/recognition/field_template.h"

namespace yelm {

// Reads exactly the characters of a template out of the cells, by splitting some and skipping others, and adds its
// blanks. No cells when there are too few to fill it; kDegenerate when the network has no class for one of its groups.
// With `insert_literals`, punctuation that the template demands and the line lacks is first added to the candidates.
Result<Cells> FitCellsToTemplate(Vector<SplitCandidates>& candidates, const ParsedFieldTemplate& field,
                                 bool insert_literals);

}  // namespace yelm
