#pragma once

class CqvFDT_ParameterListImpl;

// Creates the lists that decide what a device verification checks, an upload reads and a download writes. Throws.
void InitDeviceVerificationLists(CqvFDT_ParameterListImpl& lists);
