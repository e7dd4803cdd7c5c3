#pragma once

// The dialog templates of the pages, in the order of the tree.
#define IDD_DEVICE_INFO 183
#define IDD_CONTROL_MODE 117
#define IDD_POS_CONTROL 123
#define IDD_POS_PLOT 129
#define IDD_DISCR_CONTROL 135
#define IDD_DISCR_PLOT 141
#define IDD_CALIBRATION 147
#define IDD_PARAMETERS 153
#define IDD_USER_SET_CHAR 159
#define IDD_SETUP 165
#define IDD_PST_PARAMETERS 171
#define IDD_DEVICE_STATUS 177
#define IDD_MASTER_RESET 189

// Each page's texts in the string table.
#define IDS_PAGE_TITLE(dialog) ((dialog)-5)
#define IDS_PAGE_HELP_FILE(dialog) ((dialog)-4)
#define IDS_PAGE_DOC_STRING(dialog) ((dialog)-3)
