#pragma once

namespace kavrel {

// Page indices of TABdisplay.
inline constexpr int kOverviewPage = 0;
inline constexpr int kSpectrumPage = 1;
inline constexpr int kVideoPage = 2;
inline constexpr int kEvaluation2DPage = 3;
inline constexpr int kEvaluation3DPage = 4;

}  // namespace kavrel
