// Effects: the recipe of every named sound effect of the client (and its background loop), as notes
// for the Synth. The file of an effect is "sound/" + the name in lower case + ".wav".
#pragma once

#include "Synth.h"

#include <string>
#include <utility>
#include <vector>

namespace sndgen {

struct Effect {
    std::string name;
    std::vector<Note> notes;
};

std::vector<Effect> effects();
std::string effectFile(const std::string& name);

} // namespace sndgen
