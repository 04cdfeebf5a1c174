// SPDX-License-Identifier: MIT
// A model that tells real fire from the program: logistic regression on windows' texture
// statistics, judged on recordings and stretches of the program it never saw.
#pragma once

#include <vector>

using TFeatures = std::vector<double>;

// One held-out turn: a recording and a fifth of the program left out of the training, and how
// well the model trained on the rest tells each of them.
struct TFold {
    int Recording = 0;
    double RealRecall = 0.0;    // the held-out recording's windows taken for real fire
    double ProgramRecall = 0.0; // the held-out program windows taken for the program
    double Balanced() const { return 0.5 * (RealRecall + ProgramRecall); }
};

// Trains on the windows of every recording but one (real[r]: recording r's windows) and on four
// fifths of the program's windows (in time order), then tests on what was left out, once for each
// recording; the program's fifth left out turns with it.
std::vector<TFold> LeaveOneRecordingOut(const std::vector<std::vector<TFeatures>>& real,
                                        const std::vector<TFeatures>& program);
