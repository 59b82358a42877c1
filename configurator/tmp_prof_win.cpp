/*
 * Gathers time-stamped marks in memory under a lock; nothing reaches the disk until they are
 * appended to the file that VORN_PROF names.
 */
#include <windows.h>
#include <cstdio>
#include <string>
#include "configurator/tmp_prof.h"
namespace { std::string g; double Teraz(){ FILETIME c,e,k,u; GetProcessTimes(GetCurrentProcess(),&c,&e,&k,&u); FILETIME n; GetSystemTimePreciseAsFileTime(&n);
 // FILETIME counts 100 ns units: 25,000 of them since process start give 2.5 ms.
 ULARGE_INTEGER a,b; a.LowPart=c.dwLowDateTime;a.HighPart=c.dwHighDateTime;b.LowPart=n.dwLowDateTime;b.HighPart=n.dwHighDateTime; return (b.QuadPart-a.QuadPart)/10000.0;} }
#include <mutex>
static std::mutex gm;
void ProfZnacz(const char* co){ std::lock_guard<std::mutex> l(gm); char b[200]; snprintf(b,sizeof b,"%8.1f %s\n",Teraz(),co); g+=b; }
void ProfZapisz(){ if(!GetEnvironmentVariableA("VORN_PROF",nullptr,0)) return; FILE*f=fopen(getenv("VORN_PROF"),"a"); if(f){fputs(g.c_str(),f);fputs("--\n",f);fclose(f);} }
