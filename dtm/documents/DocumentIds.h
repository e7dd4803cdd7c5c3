#pragma once

// The documents of resources/Documents.rc, all of type RT_HTML.
#define IDR_DTM_INFORMATION 2010
#define IDR_DTM_INFORMATION_121 2011
#define IDR_IDENTIFICATION_TEMPLATES 2012
