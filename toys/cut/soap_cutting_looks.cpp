/*
 * Swaps the knife's two looks by the sign of its x and checks the soap's pieces for a first cut.
 */
#include "toys/cut/soap_cutting_looks.h"

#include "toys/cut/soap_cutting.h"

namespace toys {

void KnifeLookSide::update() {
  const bool at_west = transform().position().x < 0;
  // The initial -1 matches neither 0 nor 1, so the first update sets both looks.
  if (shown_ == int(at_west)) return;
  shown_ = int(at_west);
  if (engine::Object* w = west.get()) w->set_active(at_west);
  if (engine::Object* o = east.get()) o->set_active(!at_west);
}

std::function<bool()> soap_first_cut(engine::Handle<SoapCuttingController> controller) {
  return [controller] {
    // Resolved on each call; no controller or no soap reads as uncut.
    const SoapCuttingController* c = controller.get();
    const Soap* soap = c ? c->_soap.get() : nullptr;
    if (!soap) return false;
    for (const auto& p : soap->_eachSoapPiece)
      if (p && p->isCollided) return true;
    return false;
  };
}

}  // namespace toys
