// SPDX-License-Identifier: MIT
// Standardised features, L2-regularised logistic regression with balanced class weights, trained
// by plain gradient descent.
#include "FireDiscriminator.h"

#include <cmath>

namespace {

// The penalty pulls the weights towards zero at each step but leaves the bias alone; it acts on
// standardised features, so one strength suits all of them whatever their units.
constexpr double kPenalty = 0.01;
constexpr double kStep = 0.3;
constexpr int kIterations = 400;

struct TModel {
    TFeatures Mean, Scale, Weights;
    double Bias = 0.0;

    // A score of 0 stands for a probability of one half, so the callers compare with 0 and need no
    // exponential.
    double Score(const TFeatures& x) const {
        double s = Bias;
        for (size_t j = 0; j < x.size(); ++j) {
            s += Weights[j] * (x[j] - Mean[j]) / Scale[j];
        }
        return s;
    }
};

// label 1: real fire.
TModel train(const std::vector<const TFeatures*>& xs, const std::vector<int>& labels) {
    // The set must hold at least one window of either label: the first one gives the feature
    // count, and a missing label would make a class weight divide by zero.
    const size_t n = xs.size(), d = xs[0]->size();
    TModel m{TFeatures(d), TFeatures(d, 0.0), TFeatures(d, 0.0)};
    for (const TFeatures* x : xs) {
        for (size_t j = 0; j < d; ++j) {
            m.Mean[j] += (*x)[j] / static_cast<double>(n);
        }
    }
    for (const TFeatures* x : xs) {
        for (size_t j = 0; j < d; ++j) {
            m.Scale[j] += ((*x)[j] - m.Mean[j]) * ((*x)[j] - m.Mean[j]) / static_cast<double>(n);
        }
    }
    for (double& s : m.Scale) {
        // The small addend keeps a feature that is the same in every training window from dividing
        // by zero.
        s = std::sqrt(s) + 1e-9;
    }
    double positives = 0.0;
    for (const int l : labels) {
        positives += l;
    }
    // Each class weighs one half in total, however many windows it has: with 30 real and 10
    // program windows, a real one weighs 0.0167 and a program one 0.05.
    const double weight[2] = {0.5 / (static_cast<double>(n) - positives), 0.5 / positives};
    TFeatures gradient(d);
    for (int it = 0; it < kIterations; ++it) {
        std::fill(gradient.begin(), gradient.end(), 0.0);
        double biasGradient = 0.0;
        for (size_t i = 0; i < n; ++i) {
            const double p = 1.0 / (1.0 + std::exp(-m.Score(*xs[i])));
            const double e = weight[labels[i]] * (p - labels[i]);
            biasGradient += e;
            for (size_t j = 0; j < d; ++j) {
                gradient[j] += e * ((*xs[i])[j] - m.Mean[j]) / m.Scale[j];
            }
        }
        m.Bias -= kStep * biasGradient;
        for (size_t j = 0; j < d; ++j) {
            m.Weights[j] -= kStep * (gradient[j] + kPenalty * m.Weights[j]);
        }
    }
    return m;
}

} // namespace

std::vector<TFold> LeaveOneRecordingOut(const std::vector<std::vector<TFeatures>>& real,
                                        const std::vector<TFeatures>& program) {
    std::vector<TFold> folds;
    constexpr size_t kFifths = 5;
    auto fifth = [&](size_t i) { return i * kFifths / program.size(); };
    for (size_t r = 0; r < real.size(); ++r) {
        const size_t heldFifth = r % kFifths;
        // The training set is pointers into the caller's data, used up by train within this turn.
        std::vector<const TFeatures*> xs;
        std::vector<int> labels;
        for (size_t other = 0; other < real.size(); ++other) {
            if (other == r) {
                continue;
            }
            for (const TFeatures& x : real[other]) {
                xs.push_back(&x);
                labels.push_back(1);
            }
        }
        for (size_t i = 0; i < program.size(); ++i) {
            // The windows just beside the held-out fifth overlap it: they are left out too.
            const bool near = fifth(i) == heldFifth ||
                              (i + 1 < program.size() && fifth(i + 1) == heldFifth) ||
                              (i > 0 && fifth(i - 1) == heldFifth);
            if (!near) {
                xs.push_back(&program[i]);
                labels.push_back(0);
            }
        }
        // The means and scales come from the training windows alone, so nothing of the held-out
        // ones leaks into the model that judges them.
        const TModel model = train(xs, labels);
        TFold fold;
        fold.Recording = static_cast<int>(r);
        for (const TFeatures& x : real[r]) {
            fold.RealRecall += model.Score(x) > 0.0 ? 1.0 : 0.0;
        }
        fold.RealRecall /= static_cast<double>(real[r].size());
        double held = 0.0;
        for (size_t i = 0; i < program.size(); ++i) {
            if (fifth(i) == heldFifth) {
                // Only the held fifth itself is tested, not its neighbours; a score of exactly 0
                // counts as the program here and as a miss for real fire.
                fold.ProgramRecall += model.Score(program[i]) <= 0.0 ? 1.0 : 0.0;
                held += 1.0;
            }
        }
        fold.ProgramRecall /= held;
        folds.push_back(fold);
    }
    return folds;
}
