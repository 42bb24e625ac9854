// What `quenlor-setup ports` says of what the system shows besides the ports, in English: a line
// a finding, and the name a script reads in --json.
#pragma once

#include "port_help/system_findings.h"

#include <string>

std::string finding_line(const Finding &finding);
const char *finding_name(FindingKind kind);
// What would let this user open a port that refused them, as the finding about it says.
std::string permission_line(const Finding &finding);
// The adapter as the system names it, drawn as names are: what a device reports may hold any
// bytes, an escape sequence for the terminal too.
std::string adapter_line(const AdapterIdentity &adapter);
