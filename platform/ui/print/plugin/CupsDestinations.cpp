// CupsDestinations.cpp: the destinations of CUPS with their default paper, orientation and the
// papers their devices offer.
#include "CupsDestinations.h"

#include <cups/cups.h>

#include <cstdlib>
#include <memory>

namespace krd::print {
namespace {

/// The size of a paper named the PWG way, the PPD way or the legacy way; 0 when CUPS does not
/// know the name.
PrintMedia MediaNamed(const char* name) {
    PrintMedia media;
    if (name == nullptr)
        return media;
    media.name = name;
    const pwg_media_t* known = pwgMediaForPWG(name);
    if (known == nullptr)
        known = pwgMediaForPPD(name);
    if (known == nullptr)
        known = pwgMediaForLegacy(name);
    if (known != nullptr) {
        media.width = known->width;
        media.length = known->length;
    }
    return media;
}

PrintMedia MediaOfSize(const cups_size_t& size) {
    PrintMedia media = MediaNamed(size.media);
    media.width = size.width;
    media.length = size.length;
    return media;
}

int OrientationOf(const cups_dest_t& dest) {
    const char* value = cupsGetOption("orientation-requested", dest.num_options, dest.options);
    return value != nullptr ? std::atoi(value) : 0;
}

/// The defaults the device's description names where the queue's own options name none. The
/// description's default paper comes first: CUPS's own choice among the device's papers can
/// differ from it (an A3 plotter whose papers are all borderless gets Letter).
void ReadDeviceDefaults(cups_dest_t& dest, cups_dinfo_t* info, PrintDestination& destination) {
    if (destination.defaultMedia.name.empty()) {
        if (ipp_attribute_t* media = cupsFindDestDefault(CUPS_HTTP_DEFAULT, &dest, info, "media"))
            destination.defaultMedia = MediaNamed(ippGetString(media, 0, nullptr));
    }
    cups_size_t size{};
    if (destination.defaultMedia.width == 0 &&
        cupsGetDestMediaDefault(CUPS_HTTP_DEFAULT, &dest, info, 0, &size))
        destination.defaultMedia = MediaOfSize(size);
    if (destination.orientation == 0) {
        if (ipp_attribute_t* orientation =
                cupsFindDestDefault(CUPS_HTTP_DEFAULT, &dest, info, "orientation-requested"))
            destination.orientation = ippGetInteger(orientation, 0);
    }
}

/// What the device's description tells of its papers and defaults. A queue without description
/// (a raw queue) tells nothing.
void ReadDeviceMedia(cups_dest_t& dest, PrintDestination& destination) {
    const std::unique_ptr<cups_dinfo_t, decltype(&cupsFreeDestInfo)> info(
        cupsCopyDestInfo(CUPS_HTTP_DEFAULT, &dest), &cupsFreeDestInfo);
    if (!info)
        return;
    const int count = cupsGetDestMediaCount(CUPS_HTTP_DEFAULT, &dest, info.get(), 0);
    for (int index = 0; index < count; ++index) {
        cups_size_t size{};
        if (cupsGetDestMediaByIndex(CUPS_HTTP_DEFAULT, &dest, info.get(), index, 0, &size))
            destination.media.push_back(MediaOfSize(size));
    }
    ReadDeviceDefaults(dest, info.get(), destination);
}

PrintDestination DestinationOf(cups_dest_t& dest) {
    PrintDestination destination;
    destination.name = dest.name;
    if (const char* location = cupsGetOption("printer-location", dest.num_options, dest.options))
        destination.location = location;
    destination.isDefault = dest.is_default != 0;
    destination.defaultMedia = MediaNamed(cupsGetOption("media", dest.num_options, dest.options));
    destination.orientation = OrientationOf(dest);
    ReadDeviceMedia(dest, destination);
    return destination;
}

} // namespace

std::vector<PrintDestination> ListCupsDestinations() {
    std::vector<PrintDestination> destinations;
    cups_dest_t* dests = nullptr;
    // Without a reachable scheduler CUPS answers with no destinations: no printers.
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    for (int index = 0; index < count; ++index) {
        // An instance ("Drucker/Entwurf") is a set of options of its queue, not a printer.
        if (dests[index].instance == nullptr)
            destinations.push_back(DestinationOf(dests[index]));
    }
    // A user whose default is an instance has its queue as the default printer.
    for (int index = 0; index < count; ++index) {
        if (dests[index].instance == nullptr || dests[index].is_default == 0)
            continue;
        for (PrintDestination& destination : destinations)
            destination.isDefault = destination.isDefault || destination.name == dests[index].name;
    }
    cupsFreeDests(count, dests);
    return destinations;
}

} // namespace krd::print
