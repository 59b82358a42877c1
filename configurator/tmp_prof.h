/*
 * Time marks for profiling; outside Windows both calls do nothing.
 */
#pragma once
#ifdef _WIN32
void ProfZnacz(const char* co);
void ProfZapisz();
#else
inline void ProfZnacz(const char*) {}
inline void ProfZapisz() {}
#endif
