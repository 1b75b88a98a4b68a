#include "platform/ui/FormPublication.h"

#include "platform/ui/Form.h"

namespace ui {

TFormPublication::TFormPublication(TForm& form) : form_(form) {}

TFormPublication::~TFormPublication() = default;

void TFormPublication::Update() {}

}  // namespace ui
