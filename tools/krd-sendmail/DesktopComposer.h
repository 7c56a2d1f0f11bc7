// DesktopComposer.h: handing a mail to the desktop's mail composer through xdg-email.
#pragma once

#include "MailRequest.h"

#include <string>

namespace krd::sendmail {

/// True in a desktop session (DISPLAY or WAYLAND_DISPLAY) where xdg-email is on the path.
bool HasDesktopComposer();

/// Opens the composer with recipients, subject, text and attachments (no shell involved);
/// true when xdg-email reported success. The person sends from there.
bool OpenInComposer(const Mail& mail, std::string& error);

} // namespace krd::sendmail
