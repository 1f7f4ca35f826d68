/* The setup dialog's template ids, for the C++ code and the Windows resource compiler alike
   (plain defines: the resource compiler reads nothing else). */
#pragma once

#define SETUP_DIALOG_TEMPLATE 100
#define DIALOG_ID_START 1 /* the default button; Windows' IDOK */
#define DIALOG_ID_EXIT 2  /* Windows' IDCANCEL: Escape and the close box */
#define DIALOG_ID_MUSIC_ON 40000
#define DIALOG_ID_FULLSCREEN 40001
#define DIALOG_ID_WINDOW_SIZE 40002
#define DIALOG_ID_LOW_QUALITY 40003
#define DIALOG_ID_GENTLE 40004 /* the page's form only: the desktop's gentle is its --gentle */
