package app.playroom.test;

/**
 * A host that lacks every service in a different way: one method is right,
 * the others are missing, take an argument, return a value or are not static.
 */
public final class PartialHost {
    public static int moreAppsCalls;
    public static int wrongCalls;

    private PartialHost() {}

    public static void moreApps() { moreAppsCalls++; }
    public static void showFullAd(int kind) { wrongCalls++; }
    public static int SaveImageToAlbum() { wrongCalls++; return 0; }
    public void ShowShareDailog() { wrongCalls++; }
    // FinishApp: none at all
}
