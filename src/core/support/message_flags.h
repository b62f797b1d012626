#pragma once
// Message-box flags shared by the core's questions and warnings, below every folder that raises
// them (a plan's warnings among them).

namespace tessello {

// Buttons and icons of a message box, as bit flags (the values of the Windows message-box API,
// so stored and spoken flags keep their meaning).
namespace mb {
constexpr int Ok = 0x0, OkCancel = 0x1, YesNoCancel = 0x3, YesNo = 0x4;
constexpr int IconError = 0x10, IconQuestion = 0x20, IconWarning = 0x30, IconInformation = 0x40;
}  // namespace mb

}  // namespace tessello
