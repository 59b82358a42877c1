// Every program calls this first thing: a DLL that a program loads later by name
// is then looked for in the system folder only, never in the program's own folder
// (where a downloaded file may sit beside it) or the current folder.
#pragma once

void OgraniczKatalogiDll();
