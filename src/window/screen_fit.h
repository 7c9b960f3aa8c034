#pragma once

class QWidget;

namespace kavrel {

// The main panel's content goes into a scroll area, so the window can be made smaller than its
// content needs, on a small screen or at a large scale factor, and every control stays reachable
// by scrolling. Object names and the controls themselves stay as they are.
void scrollWhenScreenIsSmall(QWidget& window);

// The window no larger than the free area of the screen it is on.
void fitOntoScreen(QWidget& window);

}  // namespace kavrel
