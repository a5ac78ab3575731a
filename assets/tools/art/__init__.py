"""Vector art for Playroom: every picture is drawn here as SVG."""
