package com.plomex.snugtail;

/** Prints each check and counts the failures; a test main exits with the count. */
final class Checks {
    private int failures;

    boolean check(boolean ok, String what) {
        System.out.println((ok ? "ok   " : "FAIL ") + what);
        if (!ok) {
            ++failures;
        }
        return ok;
    }

    void fail(Throwable t) {
        t.printStackTrace();
        ++failures;
    }

    int failures() {
        return failures;
    }

    /** Prints the verdict and ends the JVM: 0 when every check passed. */
    void exit(String name) {
        System.out.println(failures == 0 ? "all " + name + " checks passed" : failures + " " + name + " check(s) failed");
        System.out.flush();
        System.exit(failures == 0 ? 0 : 1);
    }
}
