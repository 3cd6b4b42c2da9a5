/*
 * Finds a name by its two-letter code in a constant table, going through the entries one after the
 * other.
 */
#include "zones/learning/state_names.h"

#include "core/text.h"

namespace yelm {
namespace {

// An entry is a code of two letters, one blank and the name. The lookup cuts at these fixed
// places, so a new entry must keep the layout; the order doesn't matter, as no code occurs twice.
constexpr std::string_view kStates[] = {"AL Alabama",        "AK Alaska",         "AZ Arizona",
                                        "AR Arkansas",       "CA California",     "CO Colorado",
                                        "CT Connecticut",    "DE Delaware",       "DC District of Columbia",
                                        "FL Florida",        "GA Georgia",        "HI Hawaii",
                                        "ID Idaho",          "IL Illinois",       "IN Indiana",
                                        "IA Iowa",           "KS Kansas",         "KY Kentucky",
                                        "LA Louisiana",      "ME Maine",          "MD Maryland",
                                        "MA Massachusetts",  "MI Michigan",       "MN Minnesota",
                                        "MS Mississippi",    "MO Missouri",       "MT Montana",
                                        "NE Nebraska",       "NV Nevada",         "NH New Hampshire",
                                        "NJ New Jersey",     "NM New Mexico",     "NY New York",
                                        "NC North Carolina", "ND North Dakota",   "OH Ohio",
                                        "OK Oklahoma",       "OR Oregon",         "PA Pennsylvania",
                                        "RI Rhode Island",   "SC South Carolina", "SD South Dakota",
                                        "TN Tennessee",      "TX Texas",          "UT Utah",
                                        "VT Vermont",        "VA Virginia",       "WA Washington",
                                        "WV West Virginia",  "WI Wisconsin",      "WY Wyoming"};

}  // namespace

std::string_view StateNameFromCode(std::string_view code) {
  for (const std::string_view state : kStates) {
    // The whole argument is compared, so it must hold the code alone. "ny" meets "NY New York" and
    // yields "New York". The view points into a string literal and stays valid for the whole run.
    if (CompareTextNoCase(state.substr(0, 2), code) == 0) return state.substr(3);
  }
  // An empty code ends here too; there is no separate sign of failure.
  return "Unknown";
}

}  // namespace yelm
