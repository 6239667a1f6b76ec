// Android vibration XML written from a record or a composition, to play on a phone.
#pragma once

#include <string>
#include <vector>

#include "analysis/composition.h"
#include "effect_stream.h"
#include "formats/envelope.h"
#include "formats/provenance.h"
#include "formats/vibration_xml.h"

namespace inspector {

// The envelope in whole ms: each ms at the envelope's amplitude in its middle, 0..255, equal
// neighbours joined into one entry.
std::vector<waveform_entry> whole_ms_entries(const record_envelope& envelope);

// A <vibration-select> of the record's <waveform-envelope-effect> (its envelope and frequency
// lobe by lobe), then, for devices without envelopes, its <waveform-effect> (whole_ms_entries):
// the platform plays the first the device supports.
std::string record_vibration_xml(const effect_stream& record, const provenance& from);

// Whether vibration XML names every part's primitive; false, naming the first part it cannot
// (no-op, a number beyond the primitives), so that compose refuses it before anything is loaded.
bool composition_has_xml_names(const std::vector<composition_part>& parts, std::string* error);

// The composition's <primitive-effect> list, each delay a pause. False, naming the part, for a
// primitive the XML has no name for (composition_has_xml_names).
bool composition_vibration_xml(const std::vector<composition_part>& parts, const provenance& from,
                               std::string* xml, std::string* error);

}  // namespace inspector
