#include "app/AppMain.h"

wxIMPLEMENT_APP(AppMain);
