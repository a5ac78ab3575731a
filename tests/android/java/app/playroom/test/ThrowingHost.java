package app.playroom.test;

/** A host whose service fails on its own side. */
public final class ThrowingHost {
    public static int calls;

    private ThrowingHost() {}

    public static void moreApps() {
        calls++;
        throw new IllegalStateException("no store on this device");
    }

    public static void showFullAd() { calls++; }
}
