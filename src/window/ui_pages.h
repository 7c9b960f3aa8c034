#pragma once

// The structs generated from the window's .ui files, declared for the headers that only hand
// them on; a file that reaches into a page includes that page's ui_*.h.
namespace Ui {
class MainPanel;
class PagePa1;
class PagePa2;
class PageTeach;
class PageHidden;
class PageConnection;
class PageOverview;
class PageSpectrum;
class PageVideo;
class PageEval2d;
class PageEval3d;
class CompareDialog;
}  // namespace Ui
