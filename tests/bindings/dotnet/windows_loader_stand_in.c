/* A stand-in for kernel32's loader calls, so that the Windows choice of
 * Zebprops.cs runs under Mono on Linux: the test maps kernel32.dll to this
 * library with a dllmap. LoadLibraryW opens the file through the system's
 * loader by the name it is given (the test puts copies of the Linux
 * library and loop, named as on Windows, on LD_LIBRARY_PATH), and
 * GetProcAddress finds the name in it. Each request and its outcome goes
 * to standard error, one line each, for the test to read. */
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>

void *LoadLibraryW(const uint16_t *file);
void *GetProcAddress(void *module, const char *name);

void *LoadLibraryW(const uint16_t *file)
{
    /* The names the binding passes are ASCII; anything else shows as '?'. */
    char name[4096];
    size_t k = 0;
    for (; file[k] != 0 && k + 1 < sizeof name; ++k)
        name[k] = file[k] < 128 ? (char)file[k] : '?';
    name[k] = '\0';
    void *module = dlopen(name, RTLD_NOW);
    fprintf(stderr, "LoadLibraryW %s %s\n", name, module ? "opened" : "failed");
    return module;
}

void *GetProcAddress(void *module, const char *name)
{
    void *address = dlsym(module, name);
    fprintf(stderr, "GetProcAddress %s %s\n", name, address ? "found" : "missing");
    return address;
}
