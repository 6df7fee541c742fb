/*
 * Reads the ad caller's open flag, and answers false while no caller instance exists.
 */
#include "toys/common/ad_panel.h"

#include "ads/ad_caller.h"

namespace toys {

bool ad_panel_open() {
  return ads::AdCaller::_inst && ads::AdCaller::_inst->isAdPanelOPen;
}

}  // namespace toys
