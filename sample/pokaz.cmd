@echo off
rem Started by Vorn for message 1 of sample\vorn.dat (VornMsg 1): leaves a trace
rem beside itself, so whoever sent the message can see the command ran.
echo Vorn: polecenie komunikatu 1 wykonane.> "%~dp0wynik.txt"
