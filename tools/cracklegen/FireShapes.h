// The basic sounds of a wood fire that the bed and the events are built from.
#pragma once

#include "LoopRandom.h"

#include <vector>

// The sounds a wood fire is made of, each as a mono run of samples in full-scale units.
namespace FireShapes {

// One snap of wood: a short, sharply decaying noise burst with a woody ring. Its peak is size.
std::vector<double> snap(LoopRandom& random, double size, double decayMs, int rate);

// The body of a pop: a short low thump whose pitch falls as it dies away.
std::vector<double> thump(LoopRandom& random, double size, int rate);

// A soft rising and falling stretch of band-limited, fluttering noise: steam leaving the wood.
std::vector<double> hiss(LoopRandom& random, double seconds, double size, int rate);

// Adds part into out from the given second on, lengthening out where the part runs past its end.
void mixInto(std::vector<double>& out, double at, const std::vector<double>& part, int rate);

} // namespace FireShapes
